// COM for the calling thread, for as long as the object lives. The installer itself enters its
// apartment once for the whole process; the test tools leave theirs when they are done.
#pragma once

#include <objbase.h>

namespace gloamrift::standin {

class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace gloamrift::standin
