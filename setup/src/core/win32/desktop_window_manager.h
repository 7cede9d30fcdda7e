// The Desktop Window Manager's calls (dwmapi.dll, not a KnownDLL), loaded from the system folder
// when they are made.
#pragma once

#include <windows.h>
#include <uxtheme.h>

namespace gloamrift {

// DwmExtendFrameIntoClientArea; HRESULT_FROM_WIN32 of the load failure when dwmapi.dll or the
// function is missing.
HRESULT extend_frame_into_client_area(HWND window, const MARGINS& margins);

}  // namespace gloamrift
