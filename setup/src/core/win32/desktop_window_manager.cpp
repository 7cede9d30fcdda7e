#include "core/win32/desktop_window_manager.h"

#include "core/win32/system_library.h"

namespace gloamrift {

HRESULT extend_frame_into_client_area(HWND window, const MARGINS& margins) {
    const unique_hmodule dwmapi = load_system_library(L"dwmapi.dll");
    const auto extend =
        module_function<HRESULT WINAPI(HWND, const MARGINS*)>(dwmapi.get(), "DwmExtendFrameIntoClientArea");
    if (!extend) return HRESULT_FROM_WIN32(GetLastError());
    return extend(window, &margins);
}

}  // namespace gloamrift
