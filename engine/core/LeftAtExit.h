#pragma once
// A process-wide object whose memory goes back to the system with the process: the exit does not
// walk and free it piece by piece (a parsed template store or a mesh cache is tens of thousands of
// blocks). Builds with a sanitizer destroy it as usual, so that its teardown stays checked.
//
//     TemplateStore& TemplateStore::Shared() {
//         static LeftAtExit<TemplateStore> store;
//         return *store;
//     }
//
// Only for objects whose destructor gives nothing back but memory (no file to close, no commit).

#include "engine/core/Sanitizers.h"

#include <new>
#include <utility>

namespace engine {

template <class T>
class LeftAtExit {
public:
    template <class... Args>
    explicit LeftAtExit(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    ~LeftAtExit() {
        if constexpr (SANITIZED_BUILD)
            Get().~T();
    }
    LeftAtExit(const LeftAtExit&) = delete;
    LeftAtExit& operator=(const LeftAtExit&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

} // namespace engine
