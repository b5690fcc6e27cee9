#include "platform/audio/Com.h"

#include <objbase.h>

namespace audio {

ComApartment::ComApartment() {
    // RPC_E_CHANGED_MODE: the thread is in a single-threaded apartment,
    // which is not ours to leave.
    entered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
}

ComApartment::~ComApartment() {
    if (entered_) {
        CoUninitialize();
    }
}

}  // namespace audio
