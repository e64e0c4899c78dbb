/*
 * Looks up three marker children once, keeps references to them and switches their nodes on or
 * off. Init has to come first: until it has run, the Show calls find no node and do nothing.
 */
#include "scene/ArrowProxy.h"

#include "engine/core/Log.h"

namespace {

std::string NodePath(const engine::Node* node) {
    std::string path = node->Name();
    // Parents are put in front, so C under B under A gives "A/B/C".
    for (const engine::Node* p = node->Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

} // namespace

void ArrowProxy::Init() {
    engine::Node* node = GetNode();
    // Set before the search, so a child missing now is not looked for again.
    if (!m_found) {
        m_found = true;
        std::string missing;
        auto find = [&](const char* name) {
            engine::Node* child = node->Find(name);
            if (!child)
                missing += missing.empty() ? std::string(name) : std::string(", ") + name;
            return child ? child->Ref() : engine::NodeRef();
        };
        animArrow = find(ARROW);
        animTips = find(TIPS);
        resetTips = find(RESET_TIPS);
        if (!missing.empty())
            engine::Log::Error("ArrowProxy: " + NodePath(node) + " has no child " + missing);
        // Copied only on the first call; moving the tip later does not carry the reset tip along.
        if (engine::Node* tips = animTips.Get(); tips && resetTips) {
            resetTips.Get()->SetLocalPosition(tips->LocalPosition());
            resetTips.Get()->SetLocalRotation(tips->LocalRotation());
        }
    }
    for (const engine::NodeRef* mark : {&animArrow, &animTips, &resetTips})
        if (engine::Node* child = mark->Get())
            child->SetActive(false);
}

void ArrowProxy::Show(const engine::NodeRef& mark, bool show) {
    engine::Node* child = mark.Get();
    if (child && child->ActiveSelf() != show)
        child->SetActive(show);
}
