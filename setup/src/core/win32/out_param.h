// Values handed back through the out parameter of a COM method.
#pragma once

#include <windows.h>

namespace gloamrift {

// Writes `value` to *out; E_POINTER when the caller passed no out parameter.
template <class Out, class Value>
HRESULT write_out(Out* out, Value value) {
    if (!out) return E_POINTER;
    *out = static_cast<Out>(value);
    return S_OK;
}

}  // namespace gloamrift
