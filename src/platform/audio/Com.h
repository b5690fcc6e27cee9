#pragma once

#include <utility>

namespace audio {

// COM on the calling thread, in the multithreaded apartment, for as long as
// this lives. A thread already in another apartment keeps it: the audio
// interfaces may be called from any apartment.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool entered_ = false;
};

// Holds one reference to a COM object and releases it.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Where a call that hands out a reference puts it; whatever was held goes.
    Interface** put() {
        reset();
        return &pointer_;
    }
    // As put(), for calls that take the address as void**.
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    void reset() {
        if (pointer_ != nullptr) {
            std::exchange(pointer_, nullptr)->Release();
        }
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace audio
