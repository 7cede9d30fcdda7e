// The handles a child process inherits, named one by one.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace gloamrift {

// An attribute list for STARTUPINFOEXW that lets the child inherit exactly `handles` (each
// of them inheritable), so a child started on one thread never holds the pipes of another
// thread's child.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles);
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles();

    // Null when the list could not be built; the child then inherits every inheritable handle.
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::vector<HANDLE> handles_;
    std::vector<std::byte> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace gloamrift
