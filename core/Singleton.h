#pragma once
// The two singleton patterns every manager uses. Singleton<T>: a plain object created on first
// access and kept for the life of the process, so the order of first access is the order of
// construction (the boot sequence fixes it for the managers that matter).
//
// The game never destroys one. A test process that runs many tests does, between tests, through
// SingletonRegistry::DestroyAll: newest first, which is the boot order reversed.

#include <cstddef>
#include <vector>

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

class SingletonRegistry {
public:
    // Destroys every singleton created so far, the last created first; one created while another
    // is destroyed is destroyed too. The next Instance() builds a fresh one.
    static void DestroyAll() {
        auto& destroyers = Destroyers();
        while (!destroyers.empty()) {
            void (*destroy)() = destroyers.back();
            destroyers.pop_back();
            destroy();
        }
    }
    static size_t Count() { return Destroyers().size(); }

private:
    template <class T> friend class Singleton;
    static std::vector<void (*)()>& Destroyers() {
        static std::vector<void (*)()> destroyers;
        return destroyers;
    }
};

template <class T> class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!_instance) {
            _instance = new T();
            SingletonRegistry::Destroyers().push_back(&Destroy);
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;

private:
    static void Destroy() {
        T* instance = _instance;
        _instance = nullptr; // a destructor that asks for it again gets a fresh one, destroyed next
        delete instance;
    }

    static inline T* _instance = nullptr;
};
