// webview2_probe: drives a WebView2 runtime through the shell's own declarations and loader, and
// prints what happens, one line per step, for tests/standins/test_webview2_standin.py.
//
//   webview2_probe.exe [--check-only] [--user-data-folder=DIR] [--browser-arguments=ARGS]
//                      [--capture=FILE] [--hold-until=FILE]
//
// The user-data folder is "webview2-probe" in the temporary folder unless given.
//
// It serves a small site from memory under https://gloamrift.setup/ (the origin the tests use
// for an application-private site), adds a document-creation script, navigates, answers the
// page's messages, runs scripts, handles a window.open, captures the page as PNG, lets the page
// navigate by itself once more and quits; with --hold-until it keeps its page open after that
// until FILE exists, so that a test can look at the page from outside first.
// Exit codes: 0 done, 1 a step failed, 2 timed out, 3 no runtime.
#include <shlwapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "core/win32/com_ptr.h"
#include "core/arguments/command_line.h"
#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "shell/webview2/api.h"
#include "shell/webview2/callback.h"
#include "shell/webview2/loader.h"

namespace gloamrift::standin {
namespace {
// Ends in a slash because serve() cuts this many characters off a request's address and uses the
// rest as the key into kSite. The resource filter and the navigations are built from the same
// constant, so they stay in step.
constexpr wchar_t kOrigin[] = L"https://gloamrift.setup/";
// One minute for the whole run, counted from just before the environment is requested. Holding for
// a file counts against the same minute.
constexpr UINT kTimeoutMs = 60'000;
constexpr UINT_PTR kTimeoutTimer = 1;
constexpr UINT_PTR kHoldTimer = 2;
constexpr UINT kHoldPollMs = 50;

// Both members point at string literals, so a copy of the struct stays valid for the life of the
// program. The content's size is in bytes, as the memory stream needs it.
struct SiteFile {
    const wchar_t* mime_type;
    std::string_view content;
};

// Keyed by the path after kOrigin, without a leading slash, query or fragment. A path that is not
// here is answered with 404, and that includes the empty path of the bare origin.
const std::map<std::wstring, SiteFile> kSite = {
    {L"index.html",
     {L"text/html",
      "<!doctype html><html><head><meta charset=\"utf-8\"><title>Gloamrift probe</title>"
      "<link rel=\"stylesheet\" href=\"style.css\"><script src=\"app.js\"></script></head>"
      "<body><h1>Gloamrift probe</h1></body></html>"}},
    {L"style.css", {L"text/css", "body { background: rgb(5, 4, 10); color: rgb(230, 220, 200); }"}},
    {L"app.js",
     {L"text/javascript",
      "window.__probeOrder = window.__probeOrder || [];\n"
      "window.__probeOrder.push('page-script');\n"
      "window.__probeReceived = [];\n"
      "chrome.webview.addEventListener('message', (event) => {\n"
      "  window.__probeReceived.push(event.data);\n"
      "  chrome.webview.postMessage({ kind: 'received', data: event.data, fromWebview: event.source === chrome.webview "
      "});\n"
      "});\n"
      "chrome.webview.postMessage({ kind: 'hello', order: window.__probeOrder, contentType: document.contentType });\n"
      "chrome.webview.postMessage('plain text from the page');\n"}},
    {L"popup.html", {L"text/html", "<!doctype html><title>popup</title>"}},
};

// Flushed line by line, so that a program reading through a pipe sees each step when it happens.
// It matters most for the holding line, after which the probe prints nothing of its own until
// something else happens.
void print(std::wstring_view line) {
    const std::string text = to_utf8(line) + '\n';
    fwrite(text.data(), 1, text.size(), stdout);
    fflush(stdout);
}

// The longest text is "0x" plus eight digits and the terminator, 11 characters, so 16 are enough.
// E_FAIL comes out as 0x80004005.
std::wstring hex(HRESULT result) {
    wchar_t text[16];
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// Takes a string the runtime allocated for us.
std::wstring take(LPWSTR text) {
    // The owner frees the string on return, after the result has been copied from it, so the
    // caller must not use the pointer again. Null gives an empty string, which lets callers pass
    // an out parameter that was never filled.
    const unique_cotaskmem_string owner(text);
    return text ? text : L"";
}

struct Options {
    bool check_only = false;
    // Without one the runtime would keep its profile beside the probe, in the build's output.
    std::wstring user_data_folder = join_path(temp_dir(), L"webview2-probe");
    // Handed unchanged to the environment's creation; empty means no extra arguments.
    std::wstring browser_arguments;
    // Empty skips the capture step, and the probe goes straight on to the page's own navigation.
    std::wstring capture_path;
    std::wstring hold_until;
};

Options parse_options() {
    Options options;
    const ArgList arguments = process_arguments();
    // Starts at 1 to skip the program's name. An argument that matches nothing is ignored, and of
    // a repeated one the last wins.
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // Returns what follows the prefix: for "--capture=out.png" the name is 10 characters long,
        // which leaves "out.png". The name passed must be the very prefix that was just matched.
        const auto value_of = [&](std::string_view name) { return to_wide(argument.substr(name.size())); };
        if (argument == "--check-only")
            options.check_only = true;
        else if (argument.starts_with("--user-data-folder="))
            options.user_data_folder = value_of("--user-data-folder=");
        else if (argument.starts_with("--browser-arguments="))
            options.browser_arguments = value_of("--browser-arguments=");
        else if (argument.starts_with("--capture="))
            options.capture_path = value_of("--capture=");
        else if (argument.starts_with("--hold-until="))
            options.hold_until = value_of("--hold-until=");
    }
    return options;
}

// The probe's state machine; every step runs on the UI thread, from a runtime callback.
class Probe {
public:
    Probe(HWND window, Options options) : window_(window), options_(std::move(options)) {}

    // Starts the chain environment, controller, first navigation, messages, scripts, new window,
    // capture, second navigation. The returned result covers a request refused at once; a later
    // failure arrives in on_environment. The callbacks hold a bare this, so the Probe must outlive
    // the message loop.
    HRESULT start() {
        return create_web_environment(
            options_.user_data_folder, options_.browser_arguments, std::wstring(),
            make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                [this](HRESULT result, ICoreWebView2Environment* environment) { on_environment(result, environment); })
                .get());
    }

    // Closes the controller before letting go of it, and releases the environment last. A second
    // call finds empty pointers and does nothing, which run_probe relies on, since finish() may
    // have been here already.
    void shut_down() {
        if (controller_) controller_->Close();
        controller_.reset();
        web_view_.reset();
        environment_.reset();
    }

private:
    // Returns nothing, so that a callback can leave with "return fail(...)". It ends the run with
    // exit code 1 and never holds, even when --hold-until was given.
    void fail(std::wstring_view step, HRESULT result) {
        print(std::wstring(step) + L": failed " + hex(result));
        finish(1);
    }

    void finish(int exit_code) {
        if (exit_code == 0 && !options_.hold_until.empty()) {
            // The window procedure quits once the file exists; the timeout still bounds the wait.
            print(L"holding until " + options_.hold_until);
            SetTimer(window_, kHoldTimer, kHoldPollMs, nullptr);
            // Leaves before shut_down(), so the web view and its browser stay up for the test to
            // look at. run_probe shuts them down once the loop ends.
            return;
        }
        // The interfaces are gone after this, so a caller must not touch web_view_ once finish()
        // or fail() has returned.
        shut_down();
        PostQuitMessage(exit_code);
    }

    void on_environment(HRESULT result, ICoreWebView2Environment* environment) {
        // A success without an object is reported as E_POINTER; otherwise the line would say
        // "failed 0x00000000".
        if (FAILED(result) || !environment) return fail(L"environment", FAILED(result) ? result : E_POINTER);
        // The argument is only lent for the duration of the callback, so the probe takes its own
        // reference to keep it.
        environment_ = com_ptr<ICoreWebView2Environment>(environment);
        LPWSTR version = nullptr;
        environment_->get_BrowserVersionString(&version);
        print(L"environment: ok version=" + take(version));
        result = environment_->CreateCoreWebView2Controller(
            window_,
            make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                [this](HRESULT created, ICoreWebView2Controller* controller) { on_controller(created, controller); })
                .get());
        // Covers a request that is refused at once. When it is accepted, on_controller reports the
        // outcome.
        if (FAILED(result)) fail(L"controller", result);
    }

    void on_controller(HRESULT result, ICoreWebView2Controller* controller) {
        if (FAILED(result) || !controller) return fail(L"controller", FAILED(result) ? result : E_POINTER);
        controller_ = com_ptr<ICoreWebView2Controller>(controller);
        print(L"controller: ok");

        // The parent is never resized, so setting the bounds once is enough.
        RECT bounds{};
        GetClientRect(window_, &bounds);
        controller_->put_Bounds(bounds);
        // An optional interface: a runtime without it just keeps its default background. The
        // colour is given as alpha, red, green, blue and is the opaque rgb(5, 4, 10) that
        // style.css also sets.
        if (const auto controller2 = controller_.query<ICoreWebView2Controller2>())
            controller2->put_DefaultBackgroundColor({255, 5, 4, 10});
        controller_->get_CoreWebView2(web_view_.put());

        com_ptr<ICoreWebView2Settings> settings;
        web_view_->get_Settings(settings.put());
        BOOL messages_enabled = FALSE;
        settings->get_IsWebMessageEnabled(&messages_enabled);
        print(L"settings: web messages " + std::wstring(messages_enabled ? L"on" : L"off"));

        // One token serves all the registrations below, each overwriting the last, because the
        // probe never removes a handler. All of them are made before Navigate, so the first page's
        // events are not missed.
        EventRegistrationToken token{};
        web_view_->add_NavigationStarting(
            make_callback<ICoreWebView2NavigationStartingEventHandler>(
                [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                    LPWSTR uri = nullptr;
                    BOOL user = FALSE;
                    args->get_Uri(&uri);
                    args->get_IsUserInitiated(&user);
                    print(L"navigation starting: " + take(uri) + L" user=" + std::to_wstring(user));
                })
                .get(),
            &token);
        web_view_->add_NavigationCompleted(make_callback<ICoreWebView2NavigationCompletedEventHandler>(
                                               [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                                                   BOOL success = FALSE;
                                                   COREWEBVIEW2_WEB_ERROR_STATUS status{};
                                                   args->get_IsSuccess(&success);
                                                   args->get_WebErrorStatus(&status);
                                                   print(L"navigation completed: success=" + std::to_wstring(success) +
                                                         L" status=" + std::to_wstring(status));
                                                   // The first page's completion is only printed,
                                                   // because the flag is still false then. The run ends
                                                   // with the completion that follows
                                                   // navigate_from_the_page().
                                                   if (page_navigated_) finish(0);
                                               })
                                               .get(),
                                           &token);
        web_view_->add_WebResourceRequested(
            make_callback<ICoreWebView2WebResourceRequestedEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) { serve(args); })
                .get(),
            &token);
        web_view_->add_WebMessageReceived(
            make_callback<ICoreWebView2WebMessageReceivedEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) { on_message(args); })
                .get(),
            &token);
        web_view_->add_NewWindowRequested(
            make_callback<ICoreWebView2NewWindowRequestedEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                    LPWSTR uri = nullptr;
                    BOOL user = FALSE;
                    args->get_Uri(&uri);
                    args->get_IsUserInitiated(&user);
                    // Marks the request as dealt with, so the runtime opens no window of its own
                    // for the popup.
                    args->put_Handled(TRUE);
                    print(L"new window: " + take(uri) + L" user=" + std::to_wstring(user));
                    new_window_seen_ = true;
                    capture_when_ready();
                })
                .get(),
            &token);

        // Without a filter the runtime raises no resource event at all. This one also ensures that
        // serve() sees only addresses that begin with kOrigin.
        web_view_->AddWebResourceRequestedFilter((std::wstring(kOrigin) + L"*").c_str(),
                                                 COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        // Runs before the page's own scripts, and app.js then appends to the array it made. The
        // "hello" message therefore carries the order ["document-created","page-script"], which
        // shows that the script came first.
        web_view_->AddScriptToExecuteOnDocumentCreated(
            L"window.__probeOrder = ['document-created'];",
            make_callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>([](HRESULT added,
                                                                                               LPCWSTR id) {
                print(L"script added: " + (SUCCEEDED(added) ? std::wstring(id) : L"failed " + hex(added)));
            }).get());
        web_view_->Navigate((std::wstring(kOrigin) + L"index.html").c_str());
    }

    // Answers within the event, so no deferral is needed: the response is set before the handler
    // returns.
    void serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
        com_ptr<ICoreWebView2WebResourceRequest> request;
        args->get_Request(request.put());
        LPWSTR uri_text = nullptr;
        LPWSTR method = nullptr;
        request->get_Uri(&uri_text);
        request->get_Method(&method);
        const std::wstring uri = take(uri_text);

        // Relies on the filter, since substr throws if the address is shorter than the origin.
        std::wstring path = uri.substr(std::wstring_view(kOrigin).size());
        // Drops the query and fragment, so "index.html?again" finds "index.html". Without either,
        // find_first_of returns npos and the whole path stays.
        path = path.substr(0, path.find_first_of(L"?#"));
        const auto found = kSite.find(path);
        const int status = found == kSite.end() ? 404 : 200;
        const wchar_t* mime_type = found == kSite.end() ? L"text/plain" : found->second.mime_type;
        const std::string_view body = found == kSite.end() ? std::string_view("not found") : found->second.content;

        // SHCreateMemStream copies the bytes and returns a reference that already belongs to the
        // caller, so it is attached rather than counted again.
        const auto content = com_ptr<IStream>::attach(
            SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), static_cast<UINT>(body.size())));
        const std::wstring headers = L"Content-Type: " + std::wstring(mime_type) + L"\r\nCache-Control: no-store";
        com_ptr<ICoreWebView2WebResourceResponse> response;
        environment_->CreateWebResourceResponse(content.get(), status, status == 200 ? L"OK" : L"Not Found",
                                                headers.c_str(), response.put());
        args->put_Response(response.get());
        print(L"resource: " + take(method) + L" " + uri + L" -> " + std::to_wstring(status) + L" " + mime_type);
    }

    void on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
        LPWSTR json_text = nullptr;
        LPWSTR source = nullptr;
        LPWSTR text = nullptr;
        args->get_WebMessageAsJson(&json_text);
        args->get_Source(&source);
        // Succeeds only for a message that is itself a string. "plain text from the page" is
        // printed with quotes as JSON and without them as a string; for an object the result code
        // is printed in angle brackets instead.
        const HRESULT as_string = args->TryGetWebMessageAsString(&text);
        const std::wstring json = take(json_text);
        print(L"message: " + json + L" string=" + (SUCCEEDED(as_string) ? take(text) : L"<" + hex(as_string) + L">") +
              L" source=" + take(source));

        // Matches the compact text that JSON.stringify produces, without a space after the colon.
        // The plain text message matches neither branch and is only printed.
        if (json.find(L"\"kind\":\"hello\"") != std::wstring::npos) {
            // The page answers each post it receives with a "received" message, so this post and
            // the next one bring the two replies that start run_scripts().
            print(L"post json: " + hex(web_view_->PostWebMessageAsJson(L"{\"kind\":\"echo\",\"n\":42}")));
            print(L"post string: " + hex(web_view_->PostWebMessageAsString(L"echo text")));
            // Only the UI thread may use the web view.
            HRESULT from_worker = S_OK;
            // The thread is joined before from_worker is read, so capturing it by reference is
            // sound. The UI thread handles no messages while it waits.
            std::thread([&] { from_worker = web_view_->PostWebMessageAsString(L"from a worker"); }).join();
            print(L"post from another thread: " + hex(from_worker));
        } else if (json.find(L"\"kind\":\"received\"") != std::wstring::npos && ++replies_ == 2) {
            // Comparing with exactly 2 starts the scripts once. The second page load says "hello"
            // again and brings further replies, but the count is then past 2.
            run_scripts();
        }
    }

    void run_scripts() {
        // The result arrives as JSON text. With both echoes received it begins ["Gloamrift
        // probe",2,"rgb(5, 4, 10)", which shows that the title, the messages and the stylesheet
        // all got through.
        web_view_->ExecuteScript(
            L"[document.title, window.__probeReceived.length, getComputedStyle(document.body).backgroundColor, "
            L"location.href]",
            make_callback<ICoreWebView2ExecuteScriptCompletedHandler>([this](HRESULT result, LPCWSTR value) {
                print(L"execute script: " + hex(result) + L" " + (value ? value : L"<none>"));
                // Started from the first script's callback, so the two results are printed in a
                // fixed order. The trailing 'opened' is the script's value, in place of the window
                // object that window.open returns.
                web_view_->ExecuteScript(
                    (L"window.open('" + std::wstring(kOrigin) + L"popup.html'); 'opened'").c_str(),
                    make_callback<ICoreWebView2ExecuteScriptCompletedHandler>([this](HRESULT opened, LPCWSTR value) {
                        print(L"window.open: " + hex(opened) + L" " + (value ? value : L"<none>"));
                        window_open_returned_ = true;
                        capture_when_ready();
                    }).get());
            }).get());
    }

    void capture_when_ready() {
        // The new-window event and the script's completion may come in either order. Both call
        // here, and the first call returns because the other flag is still false.
        if (!new_window_seen_ || !window_open_returned_) return;
        if (options_.capture_path.empty()) return navigate_from_the_page();
        com_ptr<IStream> file;
        // STGM_CREATE replaces an existing file, so a capture left by an earlier run does not get
        // in the way.
        const HRESULT opened =
            SHCreateStreamOnFileEx(options_.capture_path.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_DENY_WRITE,
                                   FILE_ATTRIBUTE_NORMAL, TRUE, nullptr, file.put());
        if (FAILED(opened)) return fail(L"capture", opened);
        // The callback holds its own reference to the stream, because the local one goes when this
        // function returns, before the capture completes.
        const HRESULT started = web_view_->CapturePreview(
            COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG, file.get(),
            make_callback<ICoreWebView2CapturePreviewCompletedHandler>([this, file](HRESULT result) mutable {
                // Done before the result is printed, so a reader that waits for "capture: ok"
                // finds the file already released by the probe.
                file.reset();  // closes the file
                if (FAILED(result)) return fail(L"capture", result);
                print(L"capture: ok");
                navigate_from_the_page();
            }).get());
        if (FAILED(started)) fail(L"capture", started);
    }

    // The page moves on by itself; the host hears of it as of its own navigations.
    void navigate_from_the_page() {
        // Set before the script is started, so that the completion of this navigation is the one
        // that ends the run.
        page_navigated_ = true;
        // No handler is passed because the script's value is not needed; progress shows in the
        // navigation events. The query gives the page a new address while serve() still finds the
        // same file.
        web_view_->ExecuteScript((L"location.assign('" + std::wstring(kOrigin) + L"index.html?again')").c_str(),
                                 nullptr);
    }

    // Borrowed: run_probe creates the window and destroys it after the Probe is gone.
    HWND window_;
    Options options_;
    com_ptr<ICoreWebView2Environment> environment_;
    com_ptr<ICoreWebView2Controller> controller_;
    com_ptr<ICoreWebView2> web_view_;
    // Counts the page's "received" messages over the whole run and is not reset by a navigation.
    int replies_ = 0;
    bool new_window_seen_ = false;
    bool window_open_returned_ = false;
    bool page_navigated_ = false;
};

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kTimeoutTimer) {
        print(L"timeout");
        PostQuitMessage(2);
        return 0;
    }
    if (message == WM_TIMER && wparam == kHoldTimer) {
        // The window's user data is the --hold-until file, set before the first message.
        const auto* hold_until = reinterpret_cast<const std::wstring*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only existence counts: an empty file or a folder of that name ends the hold too.
        if (GetFileAttributesW(hold_until->c_str()) != INVALID_FILE_ATTRIBUTES) {
            // Stops the polling, so that the quit is posted once.
            KillTimer(window, kHoldTimer);
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND create_window() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"GloamriftWebView2Probe";
    RegisterClassExW(&window_class);
    // Asks for a client area of 640 by 400. AdjustWindowRect moves left and top below zero to make
    // room for the frame, so the window's size is right minus left and bottom minus top, not right
    // and bottom alone.
    RECT frame{0, 0, 640, 400};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    // Not shown: the web view needs a parent window, not a visible one, and Wine without a window
    // manager takes seconds to destroy a visible one.
    return CreateWindowExW(0, window_class.lpszClassName, L"WebView2 probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           window_class.hInstance, nullptr);
}

int run_probe() {
    const Options options = parse_options();
    const bool present = check_web_runtime();
    print(present ? L"runtime: present" : L"runtime: missing");
    // Leaves before COM and the window exist, so there is nothing to undo, and the same goes for
    // --check-only.
    if (!present) return 3;
    if (options.check_only) return 0;

    // The web view needs a single-threaded apartment whose thread runs a message loop.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const HWND window = create_window();
    // The window keeps a bare pointer into options, which must therefore stay in place until the
    // window is destroyed. The Probe works on a copy of its own.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&options.hold_until));
    // Set before the first request, so a runtime that never calls back still ends in exit code 2.
    SetTimer(window, kTimeoutTimer, kTimeoutMs, nullptr);

    // Stands if start() fails, because the message loop, which supplies the other codes, is then
    // skipped.
    int exit_code = 1;
    {
        // The inner scope makes the Probe and its interfaces go before the window is destroyed and
        // COM is closed.
        Probe probe(window, options);
        if (const HRESULT started = probe.start(); FAILED(started)) {
            print(L"environment: failed " + hex(started));
        } else {
            MSG message{};
            // GetMessageW returns 0 for WM_QUIT and -1 for an error, and both end the loop.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // For WM_QUIT this is the value given to PostQuitMessage: 0 or 1 from finish(), 2 from
            // the timeout, 0 from the end of a hold.
            exit_code = static_cast<int>(message.wParam);
        }
        // Needed after a timeout or a hold, which quit from the window procedure without passing
        // through shut_down().
        probe.shut_down();
    }
    DestroyWindow(window);
    CoUninitialize();
    print(L"exit: " + std::to_wstring(exit_code));
    return exit_code;
}

}  // namespace
}  // namespace gloamrift::standin

// The command line passed in is ignored; parse_options() gets the arguments from
// process_arguments().
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return gloamrift::standin::run_probe(); }
