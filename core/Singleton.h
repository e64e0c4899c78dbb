#pragma once
// The two singleton patterns every manager uses. Singleton<T>: a plain object created on first
// access and kept for the life of the process, so the order of first access is the order of
// construction (the boot sequence fixes it for the managers that matter).

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

template <class T> class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!_instance)
            _instance = new T(); // never destroyed, by design
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
