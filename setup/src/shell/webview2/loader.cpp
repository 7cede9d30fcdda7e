#include "shell/webview2/loader.h"

#include <optional>
#include <utility>

#include "core/win32/com_ptr.h"
#include "core/win32/registry_key.h"
#include "core/win32/system_library.h"
#include "core/win32/unique_handle.h"
#include "shell/webview2/callback.h"
#include "shell/webview2/environment_options.h"
#include "shell/webview2/runtime_search.h"

namespace gloamrift {

namespace {
// The runtime's own entry point. The first argument is undocumented; every known caller passes
// true. The second is the runtime kind, 0 for an installed (Evergreen) runtime.
using CreateEnvironmentFunction = HRESULT STDMETHODCALLTYPE(
    bool, int, PCWSTR user_data_folder, IUnknown* options, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

constexpr int kInstalledRuntime = 0;

std::optional<std::wstring> read_version_folder(const RuntimeRegistryLocation& location) {
    // EdgeUpdate is a 32-bit program: its keys live in the 32-bit view of the registry.
    const HKEY root = location.hive == RegistryHive::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const RegistryKey key = RegistryKey::open(root, location.client_state_key, KEY_READ | KEY_WOW64_32KEY);
    std::optional<RegistryText> folder = key.read_text(L"EBWebView");
    if (!folder || folder->type != REG_SZ) return std::nullopt;
    return std::move(folder->data);
}

bool file_exists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::wstring> find_runtime_library() {
    return find_embedded_browser_library(read_version_folder, file_exists);
}

HRESULT check_single_threaded_apartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (FAILED(CoGetApartmentType(&type, &qualifier))) return CO_E_NOTINITIALIZED;
    return type == APTTYPE_STA || type == APTTYPE_MAINSTA ? S_OK : RPC_E_CHANGED_MODE;
}

HRESULT last_error_result() { return HRESULT_FROM_WIN32(GetLastError()); }
}  // namespace

bool check_web_runtime() { return find_runtime_library().has_value(); }

HRESULT create_web_environment(const std::wstring& user_data_folder, const std::wstring& browser_arguments,
                               const std::wstring& language,
                               ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (!handler) return E_POINTER;
    if (const HRESULT apartment = check_single_threaded_apartment(); FAILED(apartment)) return apartment;

    const std::optional<std::wstring> library_path = find_runtime_library();
    if (!library_path) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

    // The libraries the runtime depends on come from its own folder, then the system folder; never
    // from the installer's folder or anywhere else on the search path. (The path is a full one:
    // the search refuses a relative path with this flag.)
    unique_hmodule library{LoadLibraryExW(library_path->c_str(), nullptr,
                                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32)};
    if (!library) return last_error_result();
    const auto create =
        module_function<CreateEnvironmentFunction>(library.get(), "CreateWebViewEnvironmentWithOptionsInternal");
    if (!create) return last_error_result();

    const com_ptr<ICoreWebView2EnvironmentOptions> options = make_environment_options(browser_arguments, language);
    // The environment reaches the application as ICoreWebView2Environment proper, asked for by
    // interface id, whatever object the runtime hands over.
    const com_ptr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> app_handler{handler};
    const auto forward = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [app_handler](HRESULT result, ICoreWebView2Environment* created) {
            com_ptr<ICoreWebView2Environment> environment;
            if (SUCCEEDED(result) && created) {
                result = created->QueryInterface(__uuidof(ICoreWebView2Environment),
                                                 reinterpret_cast<void**>(environment.put()));
            }
            return app_handler->Invoke(result, environment.get());
        });
    if (!options || !forward) return E_OUTOFMEMORY;

    const HRESULT started =
        create(true, kInstalledRuntime, user_data_folder.empty() ? nullptr : user_data_folder.c_str(), options.get(),
               forward.get());
    if (FAILED(started)) return started;

    // The runtime's objects live in the library; it stays loaded unless it says it can go.
    const auto can_unload = module_function<HRESULT STDMETHODCALLTYPE()>(library.get(), "DllCanUnloadNow");
    if (!can_unload || can_unload() != S_OK) static_cast<void>(library.release());
    return started;
}

}  // namespace gloamrift
