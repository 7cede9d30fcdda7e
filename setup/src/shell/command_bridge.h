// The seven commands that the pages call (get_state, check_dir, install, uninstall, pick_dir,
// launch, quit) and the progress event they receive. Each request is checked against the run
// first: install only in install and update runs, uninstall only in uninstall runs, launch only
// from the folder this run installed to or the recorded one. The pipelines run on worker threads that the
// bridge owns, one pipeline at a time (a second install or uninstall is rejected); their progress
// and results come back to the UI thread, in the order they were reported, through the window's
// channel.
#pragma once

#include <memory>
#include <string>

#include "core/arguments/args.h"
#include "core/payload/installer_file.h"
#include "core/product/setup_log.h"
#include "shell/setup_window.h"
#include "shell/web_view_host.h"
#include "shell/worker_threads.h"

namespace gloamrift {

class CommandBridge {
public:
    // `language`: the catalogue tag get_state names for the pages; `installer`: the file an
    // install reads what it places from; `log`: the run's log, which outlives the bridge.
    CommandBridge(SetupWindow& window, WebViewHost& host, const CommandLine& command_line, std::string language,
                  std::shared_ptr<const InstallerFile> installer, SetupLog& log);
    CommandBridge(const CommandBridge&) = delete;
    CommandBridge& operator=(const CommandBridge&) = delete;
    ~CommandBridge();

    // Runs one page call; replies through the host. UI thread.
    void dispatch(PageCall call);

    // True while an install or uninstall is still running on its worker thread.
    bool pipeline_running() const { return workers_.any_running(); }

private:
    class Pipelines;

    void get_state(const PageCall& call);
    void check_dir(const PageCall& call);
    void install(const PageCall& call);
    void uninstall(const PageCall& call);
    void pick_dir(const PageCall& call);
    void launch(const PageCall& call);
    void quit(const PageCall& call);
    void exit_installer(const PageCall& call);
    // Rejects a request that this run does not serve, and logs it.
    void refuse(const PageCall& call, const Message& message);
    void start_worker(long long id, WorkerThreads::Work work);

    SetupWindow& window_;
    WebViewHost& host_;
    const bool uninstall_mode_;
    const std::string language_;
    const std::shared_ptr<Pipelines> pipelines_;  // shared with the workers
    WorkerThreads workers_;
};

}  // namespace gloamrift
