#pragma once
// One tree of the forest, a pooled object: standing, shaking under the blades, falling, down with
// or without its stump. Its capsule trigger is what the platform touches; it is enabled only while
// the platform is on the tree's tile.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {
class Collider;
class ParticleEffect;
class Random;
} // namespace engine

class TreeView : public engine::Component {
public:
    // False when the template lacks a part the tree cannot stand without (logged, naming the
    // template and the node path); the caller then throws the object away.
    bool Init(bool isGold);
    void Recycle();
    void FellStart(engine::Node* platform);
    void FallDown(engine::Node* platform, std::function<void()> callback);
    void FellOver(bool isShowTrunk);

    // The world's look: under "tree" and "trunk" only the child named `look` is shown (the first
    // child when none has that name). Then size, lean, turn and colour vary from `random`.
    void SetLook(std::string_view look, engine::Random& random);
    void SetColliderEnabled(bool enabled);
    bool ColliderEnabled() const;

    engine::Collider* col = nullptr;
    engine::Node* Tree = nullptr;
    engine::Node* Trunk = nullptr;
    engine::Node* Shadow = nullptr;
    engine::ParticleEffect* ps = nullptr;
    engine::Node* lightps = nullptr;
    bool isGold = false;
    engine::TweenHandle fallTw;
    engine::TweenHandle shakeTw;
    bool IsFellOver = false;
    bool IsFell = false;
    float tiltAngle = 60.0f;

    static constexpr float GOLD_BRIGHTNESS = 1.35f;

private:
    bool Find();
    void StopTweens();
    static engine::Node* ShowVariant(engine::Node* holder, std::string_view look);
    bool m_found = false;
};

// The tree behind a collider, when the collider is a tree's.
TreeView* TreeOf(const engine::Collider& collider);
