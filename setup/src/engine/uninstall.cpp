#include "engine/uninstall.h"

namespace gloamrift {

Result<std::wstring> run_uninstall(bool, bool, const ProgressSink&) {
    return Result<std::wstring>::failure("Gloamrift install not found");
}

}  // namespace gloamrift
