#pragma once
// The singleton pattern for scene components. Instance() finds the component anywhere in the
// scene, or creates a node named after the type and attaches one. A second instance destroys
// itself and its node with the warning "has instance destory <type>".

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

template <class T> class SingletonMonoBehavior : public engine::Component {
public:
    static T& Instance() {
        if (!_Instance) {
            // Only a copy made and not yet awake can be found; with none alive, a search through
            // every component of a built scene finds nothing.
            T* found = s_alive > 0 ? engine::Scene::Current().FindComponent<T>() : nullptr;
            if (found)
                _Instance = found;
            else
                engine::Node::Create(engine::TypeName<T>())->template AddComponent<T>();
        }
        return *_Instance;
    }
    static bool HasInstance() { return _Instance != nullptr; }

    SingletonMonoBehavior() { ++s_alive; }
    ~SingletonMonoBehavior() override { --s_alive; }
    SingletonMonoBehavior(const SingletonMonoBehavior&) = delete;
    SingletonMonoBehavior& operator=(const SingletonMonoBehavior&) = delete;

protected:
    // Subclasses put their own creation work in OnAwake and their teardown in OnDestroyed.
    virtual void OnAwake() {}
    virtual void OnDestroyed() {}

private:
    void Awake() final {
        if (!_Instance) {
            _Instance = static_cast<T*>(this);
        } else if (_Instance != this) {
            engine::Log::Warning("has instance destory " + engine::TypeName<T>());
            m_duplicate = true;
            GetNode()->Destroy();
            return;
        }
        OnAwake();
    }
    void OnDestroy() final {
        if (_Instance == this)
            _Instance = nullptr;
        if (!m_duplicate)
            OnDestroyed();
    }

    bool m_duplicate = false;
    static inline T* _Instance = nullptr;
    static inline int s_alive = 0; // copies of T in existence, awake or not
};
