/*
 * Builds and keeps the single UI root, whose four canvases hold the windows by kind. Create makes
 * the layer nodes, and Awake looks them up by name, publishes the Instance pointer and fits them
 * to the screen. SortWindow then moves a window under the canvas that Layer picks for its type.
 * Update fits the layers again when the screen revision changes and passes back presses to
 * WindowMgr.
 */
#include "ui/UIRootTwoD.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/WindowMgr.h"

#include <algorithm>

using engine::Canvas;
using engine::Node;

UIRootTwoD* UIRootTwoD::Create() {
    Node* root = Node::Create("UIRoot");
    // The layers get orders 100, 110, 120 and 130. Awake finds them by these names, so they are
    // made before the component is added.
    for (int i = 0; i < 4; ++i) {
        Node* layer = Node::Create(LAYER_NAMES[i], root);
        auto* canvas = layer->AddComponent<Canvas>();
        // Root canvases draw by sorting order, so the layers stack whatever else the scene holds.
        canvas->SetSortingOrder(100 + 10 * i);
    }
    return root->AddComponent<UIRootTwoD>();
}

// An aspect of 0.66 gives (0.66 - 0.56) * 5 = 0.5, an even blend of width and height.
float UIRootTwoD::MatchFor(float aspect) {
    return std::clamp((aspect - 0.56f) * 5.0f, 0.0f, 1.0f);
}

void UIRootTwoD::Awake() {
    // A second root destroys its own node and leaves the first one in charge.
    if (Instance && Instance != this) {
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        GetNode()->Destroy();
        return;
    }
    Instance = this;
    auto layer = [this](const char* name) {
        Node* node = GetNode()->Find(name);
        return node ? node->GetComponent<Canvas>() : nullptr;
    };
    normalCanvas = layer(LAYER_NAMES[0]);
    modalCanvas = layer(LAYER_NAMES[1]);
    tipCanvas = layer(LAYER_NAMES[2]);
    systemCanvas = layer(LAYER_NAMES[3]);
    ApplyScreenFit();
}

void UIRootTwoD::OnDestroy() {
    // A rejected duplicate is destroyed too, and without this test it would clear the pointer to
    // the live root.
    if (Instance == this)
        Instance = nullptr;
}

Canvas* UIRootTwoD::Layer(WindowType type) const {
    switch (type) {
    case WindowType::Normal:
        return normalCanvas;
    case WindowType::Modal:
        return modalCanvas;
    case WindowType::Tips:
        return tipCanvas;
    case WindowType::System:
        return systemCanvas;
    }
    return normalCanvas;
}

void UIRootTwoD::SortWindow(Node* winTransform, WindowType winType) {
    Canvas* canvas = Layer(winType);
    if (!winTransform || !canvas)
        return;
    winTransform->SetParent(canvas->GetNode(), false);
}

void UIRootTwoD::ApplyScreenFit() {
    // Storing the revision here stops Update from fitting again until the screen next changes.
    m_screenRevision = engine::Screen::Revision();
    const float match = MatchFor(engine::Screen::Aspect());
    for (Canvas* canvas : {normalCanvas, modalCanvas, tipCanvas, systemCanvas})
        if (canvas)
            canvas->SetMatchWidthOrHeight(match);
}

void UIRootTwoD::Update() {
    if (m_screenRevision != engine::Screen::Revision())
        ApplyScreenFit();
    // Each press closes one window: two quick presses close the top two.
    for (int i = engine::Input::BackPresses(); i > 0; --i)
        WindowMgr::Instance().CloseTopWindow();
}
