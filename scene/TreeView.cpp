/*
 * Carries one tree through its life in the pool: Init readies it, SetLook varies its appearance,
 * FellStart shakes it, FallDown tips it over and FellOver leaves a stump or nothing. Find looks up
 * the template's parts once, and later uses of the same object keep those pointers. Both tweens
 * turn Tree, so StopTweens runs before another one starts and before Recycle sets Tree upright.
 */
#include "scene/TreeView.h"

#include "core/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

using engine::Node;

TreeView* TreeOf(const engine::Collider& collider) {
    Node* node = collider.GetNode();
    return node ? node->GetComponent<TreeView>() : nullptr;
}

bool TreeView::Find() {
    Node* node = GetNode();
    col = node->GetComponent<engine::Collider>();
    Tree = node->Find("tree");
    Trunk = node->Find("trunk");
    Shadow = node->Find("tree shadow");
    if (Node* fx = node->Find("fx_machine"))
        ps = fx->GetComponent<engine::ParticleEffect>();
    lightps = node->Find("backlight_coin");
    // Shadow, ps and lightps may be absent; the code that uses them checks for null.
    std::string missing;
    if (!col)
        missing = "a collider";
    else if (!Tree)
        missing = "the child 'tree'";
    else if (!Trunk)
        missing = "the child 'trunk'";
    if (!missing.empty()) {
        std::string name = node->Name();
        // Without the clone suffix the message names the template itself.
        if (name.ends_with(ObjectPool::CLONE_SUFFIX))
            name.resize(name.size() - ObjectPool::CLONE_SUFFIX.size());
        engine::Log::Error("Prefab/Modles/" + name + ".json: " + name + (Tree ? "/trunk" : "/tree") +
                           ": the tree template lacks " + missing + "; the tree is left out");
        return false;
    }
    m_found = true;
    return true;
}

bool TreeView::Init(bool gold) {
    isGold = gold;
    if (!m_found && !Find())
        return false;
    col->SetEnabled(false);
    IsFellOver = false;
    IsFell = false;
    if (lightps)
        lightps->SetActive(true);
    return true;
}

Node* TreeView::ShowVariant(Node* holder, std::string_view look) {
    if (!holder || holder->ChildCount() == 0)
        return nullptr;
    Node* shown = nullptr;
    for (size_t i = 0; i < holder->ChildCount(); ++i)
        if (holder->Child(i)->Name() == look)
            shown = holder->Child(i);
    if (!shown)
        shown = holder->Child(0);
    // The pass covers every child, so a variant left showing by an earlier use is hidden.
    for (size_t i = 0; i < holder->ChildCount(); ++i)
        holder->Child(i)->SetActive(holder->Child(i) == shown);
    return shown;
}

// Needs Init first, which sets isGold and the parts. The order and number of draws matter for a
// repeatable sequence: with a crown, an ordinary tree calls Range six times and a gold one four
// times.
void TreeView::SetLook(std::string_view look, engine::Random& random) {
    Node* crown = ShowVariant(Tree, look);
    Node* stump = ShowVariant(Trunk, look);
    const float size = random.Range(0.8f, 1.25f);
    GetNode()->SetLocalScale(glm::vec3(size));
    if (crown) {
        // A lean of up to 4 degrees in a random direction, and a random turn about the trunk.
        const float lean = random.Range(0.0f, 4.0f), direction = random.Range(0.0f, 360.0f);
        const float yaw = random.Range(0.0f, 360.0f);
        const float d = glm::radians(direction);
        // The tilt goes on the shown child, because shaking, falling and Recycle write the
        // rotation of Tree itself. A lean of 4 with a direction of 90 gives 0 about x and 4 about
        // z.
        crown->SetLocalEulerAngles({lean * std::cos(d), yaw, lean * std::sin(d)});
        // Brightness within 8 % and a hue shift within 4 %; a gold tree is brighter than its light.
        const float brightness = isGold ? GOLD_BRIGHTNESS : random.Range(0.92f, 1.08f);
        const float hue = isGold ? 0.0f : random.Range(-0.04f, 0.04f);
        // Hue shifts red against blue: brightness 1 and hue 0.04 give (1.04, 1, 0.96), a warmer
        // tree. Gold gives 1.35 in all three.
        const glm::vec4 tint(brightness * (1.0f + hue), brightness, brightness * (1.0f - hue), 1.0f);
        if (auto* renderer = crown->GetComponent<engine::MeshRenderer>())
            renderer->SetColor(tint);
        for (size_t i = 0; i < crown->ChildCount(); ++i)
            if (Node* part = crown->Child(i))
                if (auto* renderer = part->GetComponent<engine::MeshRenderer>())
                    renderer->SetColor(tint);
        if (stump)
            if (auto* renderer = stump->GetComponent<engine::MeshRenderer>())
                renderer->SetColor(tint);
    }
}

void TreeView::SetColliderEnabled(bool enabled) {
    if (col)
        col->SetEnabled(enabled);
}

bool TreeView::ColliderEnabled() const {
    return col && col->Enabled();
}

void TreeView::StopTweens() {
    fallTw.Kill();
    shakeTw.Kill();
    fallTw.Reset();
    shakeTw.Reset();
}

void TreeView::Recycle() {
    IsFellOver = true;
    if (col)
        col->SetEnabled(false);
    ObjectPool::Instance().Recycle(GetNode(), true);
    if (!m_found)
        return;
    Tree->SetActive(true);
    Trunk->SetActive(false);
    if (Shadow)
        Shadow->SetActive(true);
    if (ps)
        ps->Stop(true);
    // Stopped first, or a running shake or fall would turn the tree away from upright again.
    StopTweens();
    Tree->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TreeView::FellStart(Node* platform) {
    if (ps) {
        const glm::vec3 toPlatform = platform->Position() - ps->GetNode()->Position();
        // Height is dropped so the effect stays level; with the platform straight above or below
        // there is no direction to normalize.
        if (glm::length(glm::vec3(toPlatform.x, 0.0f, toPlatform.z)) > 1e-4f)
            ps->GetNode()->SetRotation(
                glm::quatLookAtLH(glm::normalize(glm::vec3(toPlatform.x, 0.0f, toPlatform.z)), {0, 1, 0}));
        ps->GetNode()->SetActive(true);
        ps->Play();
    }
    StopTweens();
    shakeTw = engine::Tweens::ShakeRotation(Tree, 0.15f, {5.0f, 0.0f, 5.0f}, 10, 90.0f, true).SetLoops(-1);
}

void TreeView::FallDown(Node* platform, std::function<void()> callback) {
    // A second call is ignored, and its callback is not called.
    if (IsFell)
        return;
    IsFell = true;
    if (col)
        col->SetEnabled(false);
    if (ps)
        ps->Stop(false);
    if (lightps)
        lightps->SetActive(false);
    const glm::vec3 toPlatform = platform->Position() - Tree->Position();
    const glm::vec3 d = glm::length(toPlatform) > 1e-5f ? glm::normalize(toPlatform) : glm::vec3(0, 0, 1);
    // k is -1 when the platform faces the tree. With the platform at +z, d is (0, 0, 1) and the
    // target is (-60, 0, 0), which tips the top towards -z, away from the platform. With the tree
    // 60 degrees off the platform's forward, k is -0.5 and the tilt is 30.
    const float k = glm::dot(d, platform->Forward());
    const glm::vec3 target(k * tiltAngle * d.z, 0.0f, -(k * tiltAngle * d.x));
    StopTweens();
    fallTw = engine::Tweens::Rotate(Tree, target, 1.5f)
                 .SetEase(engine::Ease::OutBounce)
                 .OnComplete([this, callback = std::move(callback)] {
                     // FellOver comes first, so the callback finds the tree already down.
                     FellOver(true);
                     if (callback)
                         callback();
                 });
}

void TreeView::FellOver(bool isShowTrunk) {
    if (ps)
        ps->Stop(false);
    if (col)
        col->SetEnabled(false);
    IsFellOver = true;
    if (!m_found)
        return;
    Tree->SetActive(false);
    Trunk->SetActive(isShowTrunk);
    if (Shadow)
        Shadow->SetActive(false);
}
