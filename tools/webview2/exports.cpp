// The two entry points a WebView2 loader looks up in EmbeddedBrowserWebView.dll.
#include "com_object.h"
#include "environment.h"
#include "core/com_ptr.h"
#include "shell/webview2/api.h"

#include <objbase.h>

// The stand-in implements the interfaces that the installer declares.
using namespace gloamrift;

namespace {
std::wstring read_option(ICoreWebView2EnvironmentOptions* options,
                         HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*getter)(LPWSTR*)) {
    LPWSTR value = nullptr;
    if (!options || FAILED((options->*getter)(&value)) || !value) return {};
    std::wstring text = value;
    CoTaskMemFree(value);
    return text;
}
}  // namespace

// runtime_type: 0 for an installed runtime, 1 for a fixed-version folder; the first argument's
// meaning is unknown (every loader passes true).
extern "C" HRESULT STDMETHODCALLTYPE
CreateWebViewEnvironmentWithOptionsInternal(bool, int runtime_type, PCWSTR user_data_folder, IUnknown* options,
                                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    com_ptr<ICoreWebView2EnvironmentOptions> environment_options;
    if (options)
        options->QueryInterface(__uuidof(ICoreWebView2EnvironmentOptions),
                                reinterpret_cast<void**>(environment_options.put()));

    EnvironmentRequest request;
    request.runtime_type = runtime_type;
    request.user_data_folder = user_data_folder ? user_data_folder : L"";
    request.browser_arguments =
        read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments);
    request.language = read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_Language);
    request.target_compatible_browser_version =
        read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion);
    return Environment::create(request, handler);
}

extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow() { return live_standin_objects == 0 ? S_OK : S_FALSE; }
