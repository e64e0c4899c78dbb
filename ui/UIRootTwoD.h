#pragma once
// The UI root: four layer canvases, back to front Normal, Modal, Tips and System, into which the
// windows are placed by kind. It fits the layers to the screen's shape and turns the back key into
// closing the top window.

#include "engine/scene/Component.h"
#include "ui/WindowTypes.h"

namespace engine {
class Canvas;
class Node;
} // namespace engine

class UIRootTwoD : public engine::Component {
public:
    static inline UIRootTwoD* Instance = nullptr;
    static constexpr const char* LAYER_NAMES[4] = {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"};

    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;

    // A root node with the four layer canvases, made when the game has none yet.
    static UIRootTwoD* Create();
    // Tall screens up to 0.56 scale by width, 0.76 and wider by height, linear between.
    static float MatchFor(float aspect);

    engine::Canvas* Layer(WindowType type) const;
    void SortWindow(engine::Node* winTransform, WindowType winType);
    void ApplyScreenFit();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    unsigned m_screenRevision = ~0u;
};
