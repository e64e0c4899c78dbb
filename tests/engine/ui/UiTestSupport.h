#pragma once
// Small builders for UI tests: a canvas on a screen of a given size and rectangles under it.

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace ui_test {

inline engine::RectTransform* AddRect(engine::Node* parent, const std::string& name, glm::vec2 anchorMin,
                                      glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
                                      glm::vec2 position = {}) {
    engine::Node* node = engine::Node::Create(name, parent);
    auto* rt = node->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

inline engine::Image* AddImage(engine::Node* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position = {}, glm::vec4 color = glm::vec4(1.0f)) {
    auto* rt = AddRect(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), size, position);
    auto* image = rt->GetNode()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// A fresh engine with input and the UI event system installed and one canvas.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(750, 1334);
        engine::Input::Install(engine);
        engine::EventSystem::Install(engine);
        canvasNode = engine::Node::Create("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
    }
    // Taps at a screen point over one frame.
    void Tap(glm::vec2 at) {
        engine::Input::InjectTap(at);
        engine.Frame(1.0 / 60.0);
    }

    engine::Engine engine;
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace ui_test
