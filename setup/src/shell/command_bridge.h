// The six commands that the pages call (get_state, install, uninstall, pick_dir, launch,
// quit) and the progress event they receive. The pipelines run on worker threads; their
// progress and results come back to the UI thread in the order they were reported.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "core/args.h"
#include "engine/progress_sink.h"
#include "shell/setup_window.h"
#include "shell/web_view_host.h"

namespace gloamrift {

class CommandBridge {
public:
    CommandBridge(SetupWindow& window, WebViewHost& host, const CommandLine& command_line)
        : window_(window), host_(host), uninstall_mode_(command_line.uninstall) {}

    // Runs one page call; replies through the host. UI thread.
    void dispatch(PageCall call);

    // The folder that a successful uninstall emptied, for the removal after exit.
    std::optional<std::wstring> pending_removal() const;

private:
    void get_state(const PageCall& call);
    void install(const PageCall& call);
    void uninstall(const PageCall& call);
    void pick_dir(const PageCall& call);
    void launch(const PageCall& call);
    void quit(const PageCall& call);
    void exit_installer(const PageCall& call);
    void store_pending_removal(const std::wstring& folder);
    ProgressSink progress_sink();

    SetupWindow& window_;
    WebViewHost& host_;
    const bool uninstall_mode_;
    mutable std::mutex pending_removal_lock_;
    std::optional<std::wstring> pending_removal_;  // the first value stored stays
};

}  // namespace gloamrift
