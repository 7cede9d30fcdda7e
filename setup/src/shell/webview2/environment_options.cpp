#include "shell/webview2/environment_options.h"

#include <new>

#include "core/win32/co_task_string.h"
#include "core/win32/com_object.h"
#include "core/win32/out_param.h"

namespace gloamrift {

namespace {
// The runtime the shell needs at least; it tells the runtime which API generation we expect.
constexpr wchar_t kTargetCompatibleBrowserVersion[] = L"86.0.616.0";

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions2> {
public:
    EnvironmentOptions(std::wstring browser_arguments, std::wstring language)
        : browser_arguments_(std::move(browser_arguments)), language_(std::move(language)) {}

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return copy_to_co_task_string(browser_arguments_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
        browser_arguments_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_to_co_task_string(language_, value); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
        language_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return copy_to_co_task_string(target_version_, value);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
        target_version_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        return write_out(allow, allow_single_sign_on_);
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
        allow_single_sign_on_ = allow;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) override {
        return write_out(value, exclusive_user_data_folder_access_);
    }
    HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) override {
        exclusive_user_data_folder_access_ = value;
        return S_OK;
    }

private:
    std::wstring browser_arguments_;
    std::wstring language_;
    std::wstring target_version_ = kTargetCompatibleBrowserVersion;
    BOOL allow_single_sign_on_ = FALSE;
    BOOL exclusive_user_data_folder_access_ = FALSE;
};
}  // namespace

com_ptr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring browser_arguments,
                                                                  std::wstring language) {
    return com_ptr<ICoreWebView2EnvironmentOptions>::attach(
        new (std::nothrow) EnvironmentOptions(std::move(browser_arguments), std::move(language)));
}

}  // namespace gloamrift
