#pragma once
// Stand-ins for windows whose templates do not exist yet: an empty window under each name, known
// to the window manager, so a test can check that a model asks for the right window.

#include "engine/scene/Node.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <initializer_list>
#include <string>

namespace testing_support {

class StubWindow : public BaseWindow {
public:
    explicit StubWindow(std::string name) : m_name(std::move(name)) {}
    const std::string& WindowName() const override { return m_name; }

private:
    std::string m_name;
};

inline void StubWindows(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        engine::Node* node = engine::Node::Create(std::string(WindowMgr::WINDOW_PREFIX) + name);
        node->SetActive(false);
        WindowMgr::Instance().allList[name] = node->AddComponent<StubWindow>(name);
    }
}

} // namespace testing_support
