// The page preview hook: with "--screen=" the pages open at the named page (the progress bar at
// a chosen value), and with "--capture=" the installer saves a PNG of its web view and ends.
// It only drives the pages; the program's own state never changes. Without either prefix it
// does nothing.
#pragma once

#include "core/arguments/args.h"
#include "shell/preview_request.h"
#include "shell/setup_window.h"
#include "shell/web_view_host.h"

namespace gloamrift {

class PagePreview {
public:
    PagePreview(const CommandLine& command_line, SetupWindow& window, WebViewHost& host)
        : args_(command_line.args), window_(window), host_(host) {}

    // The host's page-load callback (UI thread). Every finished load acts again, a reload
    // included: the script runs once more and another capture is started; the first capture
    // to complete ends the process.
    void on_page_load(PageLoad load);

private:
    void start_capture(CaptureRequest request);

    const ArgList& args_;
    SetupWindow& window_;
    WebViewHost& host_;
};

}  // namespace gloamrift
