#include "shell/page_capture.h"

#include <shlwapi.h>

#include <memory>

#include "core/win32/com_ptr.h"
#include "core/arguments/exit_code.h"
#include "shell/process_exit.h"
#include "shell/webview2/callback.h"

namespace gloamrift {

void capture_page(ICoreWebView2* web_view, const std::wstring& file, SetupWindow& window) {
    // A capture run is there for its picture alone: with none to be had, it ends at once, with exit code 3.
    if (!web_view) return end_process_now(exit_code::kCaptureFailed);
    // Created, or truncated when it exists; a missing folder, a refused access or an empty
    // path fail here, before anything is written.
    auto stream = std::make_shared<com_ptr<IStream>>();
    if (FAILED(SHCreateStreamOnFileEx(file.c_str(), STGM_CREATE | STGM_WRITE, FILE_ATTRIBUTE_NORMAL, TRUE, nullptr,
                                      stream->put())) ||
        !*stream) {
        return end_process_now(exit_code::kCaptureFailed);
    }
    // Called once, whatever the capture's result: an image that failed is still the end of
    // the run.
    const auto on_captured = make_callback<ICoreWebView2CapturePreviewCompletedHandler>([stream, &window](HRESULT) {
        stream->reset();  // the last reference of ours: completes and closes the file
        start_exit_watchdog();
        // A window that cannot be closed leaves no orderly exit to wait for.
        if (!window.close(exit_code::kSuccess)) end_process_now(exit_code::kSuccess);
    });
    if (!on_captured || FAILED(web_view->CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG, stream->get(),
                                                        on_captured.get()))) {
        stream->reset();
        DeleteFileW(file.c_str());  // created or emptied just now, it holds no image
        end_process_now(exit_code::kCaptureFailed);
    }
}

}  // namespace gloamrift
