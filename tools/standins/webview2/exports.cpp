// The two entry points a WebView2 loader looks up in EmbeddedBrowserWebView.dll.
#include <objbase.h>

#include "core/win32/com_ptr.h"
#include "core/win32/unique_handle.h"
#include "environment.h"
#include "shell/webview2/api.h"
#include "standin_object.h"

namespace gloamrift::standin {
namespace {

// Takes the getter as a member pointer so that the three text options share one set of checks. No
// options object, a failing getter and a null string all give an empty text, so the request cannot
// tell an unset option from an empty one.
std::wstring read_option(ICoreWebView2EnvironmentOptions* options,
                         HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*getter)(LPWSTR*)) {
    // Frees the getter's string on each way out; the returned wstring is a copy made before that.
    unique_cotaskmem_string value;
    if (!options || FAILED((options->*getter)(value.put())) || !value) return {};
    return value.get();
}

HRESULT create_environment(int runtime_type, PCWSTR user_data_folder, IUnknown* options,
                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    com_ptr<ICoreWebView2EnvironmentOptions> environment_options;
    // The loader passes a plain IUnknown. An object without the options interface counts as no
    // options at all.
    if (options) environment_options = com_ptr<IUnknown>(options).query<ICoreWebView2EnvironmentOptions>();

    EnvironmentRequest request;
    request.runtime_type = runtime_type;
    // A wstring must not be built from a null pointer. The empty text then selects the default
    // profile folder.
    request.user_data_folder = user_data_folder ? user_data_folder : L"";
    request.browser_arguments =
        read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments);
    request.language = read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_Language);
    request.target_compatible_browser_version =
        read_option(environment_options.get(), &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion);
    // A null handler is turned away in there with E_POINTER.
    return Environment::create(request, handler);
}

}  // namespace
}  // namespace gloamrift::standin

// runtime_type: 0 for an installed runtime, 1 for a fixed-version folder; the first argument's
// meaning is unknown (every loader passes true).
extern "C" HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool, int runtime_type, PCWSTR user_data_folder, IUnknown* options,
    gloamrift::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    return gloamrift::standin::create_environment(runtime_type, user_data_folder, options, handler);
}

extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    // Unloading while an object lives would leave the host with pointers into code that is gone,
    // so S_OK needs a count of zero.
    return gloamrift::standin::live_standin_objects == 0 ? S_OK : S_FALSE;
}
