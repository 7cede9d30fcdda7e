// Our stand-in for Microsoft's WebView2Loader: finds the installed Evergreen WebView2 Runtime
// and asks it for an environment.
//
// COM must be initialised on the calling thread as a single-threaded apartment, and the thread
// must pump window messages: the runtime answers through the handler later, on this thread.
#pragma once

#include "shell/webview2/api.h"

#include <string>

namespace gloamrift {

// True when an installed runtime of a usable version is found: its version folder is recorded
// under EdgeUpdate's ClientState key and holds the runtime's embedded browser library.
[[nodiscard]] bool check_web_runtime();

// Starts creating a web-view environment with the given user-data folder (empty: the runtime's
// default), extra browser arguments (may be empty) and language (a tag such as "de"; empty:
// the system's). On S_OK the handler is invoked later, on
// this thread, with the outcome; on a failure result it is never invoked. Fails with
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no runtime is installed, CO_E_NOTINITIALIZED or
// RPC_E_CHANGED_MODE when the thread is not a COM single-threaded apartment.
[[nodiscard]] HRESULT create_web_environment(const std::wstring& user_data_folder,
                                             const std::wstring& browser_arguments, const std::wstring& language,
                                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace gloamrift
