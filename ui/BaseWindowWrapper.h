#pragma once
// The base of the concrete windows: one instance per class, fetched from WindowMgr on first use
// (which loads the window, closed, if it was never loaded).

#include "engine/core/TypeName.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

template <class T> class BaseWindowWrapper : public BaseWindow {
public:
    static inline T* instance_ = nullptr;

    static T* Instance() {
        if (!instance_)
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(engine::TypeName<T>()));
        return instance_;
    }
    static const std::string& Name() { return engine::TypeName<T>(); }
    const std::string& WindowName() const override { return engine::TypeName<T>(); }

protected:
    void OnDestroy() override {
        if (instance_ == this)
            instance_ = nullptr;
        BaseWindow::OnDestroy();
    }
};
