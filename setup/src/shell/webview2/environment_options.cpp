#include "shell/webview2/environment_options.h"

#include "core/co_task_string.h"

#include <atomic>
#include <new>

namespace gloamrift {

namespace {
// The runtime the shell needs at least; it tells the runtime which API generation we expect.
constexpr wchar_t target_compatible_browser_version[] = L"86.0.616.0";

HRESULT copy_bool(BOOL value, BOOL* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions, public ICoreWebView2EnvironmentOptions2 {
public:
    explicit EnvironmentOptions(std::wstring browser_arguments) : browser_arguments_(std::move(browser_arguments)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(ICoreWebView2EnvironmentOptions))
            *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
        else if (iid == __uuidof(ICoreWebView2EnvironmentOptions2))
            *object = static_cast<ICoreWebView2EnvironmentOptions2*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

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
        return copy_bool(allow_single_sign_on_, allow);
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
        allow_single_sign_on_ = allow;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_ExclusiveUserDataFolderAccess(BOOL* value) override {
        return copy_bool(exclusive_user_data_folder_access_, value);
    }
    HRESULT STDMETHODCALLTYPE put_ExclusiveUserDataFolderAccess(BOOL value) override {
        exclusive_user_data_folder_access_ = value;
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
    std::wstring browser_arguments_;
    std::wstring language_;
    std::wstring target_version_ = target_compatible_browser_version;
    BOOL allow_single_sign_on_ = FALSE;
    BOOL exclusive_user_data_folder_access_ = FALSE;
};
}  // namespace

com_ptr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring browser_arguments) {
    return com_ptr<ICoreWebView2EnvironmentOptions>::attach(new (std::nothrow)
                                                                EnvironmentOptions(std::move(browser_arguments)));
}

}  // namespace gloamrift
