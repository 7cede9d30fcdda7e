// The stand-in's COM objects: the installer's ComObject, counted, because DllCanUnloadNow must
// tell whether anything of this library is still alive.
#pragma once

#include <atomic>

#include "core/win32/com_object.h"

namespace gloamrift::standin {

// COM objects and UI-thread queues of this library alive right now; the library must stay
// loaded while any is.
inline std::atomic<long> live_standin_objects{0};

template <class... Interfaces>
class StandinObject : public ComObject<Interfaces...> {
protected:
    StandinObject() { ++live_standin_objects; }
    ~StandinObject() override { --live_standin_objects; }
};

}  // namespace gloamrift::standin
