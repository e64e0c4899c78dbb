#pragma once
// Small conveniences on scene nodes and text that every window and view uses.

#include "engine/scene/Node.h"

#include <string>
#include <string_view>

class Util {
public:
    // Parses an "en-US" number; on failure logs "<text> Error:<why>", leaves 0 and returns false.
    static bool TryDoubleParse(std::string_view str, double& value);

    // Changes the node's active state only when it differs.
    static void SetExpandActive(engine::Node* node, bool isActive);
    // The component of kind T on the child at the slash-separated path; null when either is missing.
    template <class T> static T* GetChildControl(const engine::Node* node, std::string_view path) {
        if (!node)
            return nullptr;
        engine::Node* child = node->Find(path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T> static T* AddMissingComponent(engine::Node* node) {
        return node ? node->GetOrAddComponent<T>() : nullptr;
    }

    static void SetPosX(engine::Node* node, float value) { SetPosAxis(node, 0, value); }
    static void SetPosY(engine::Node* node, float value) { SetPosAxis(node, 1, value); }
    static void SetPosZ(engine::Node* node, float value) { SetPosAxis(node, 2, value); }
    static void SetRotX(engine::Node* node, float angle) { SetRotAxis(node, 0, angle); }
    static void SetRotY(engine::Node* node, float angle) { SetRotAxis(node, 1, angle); }
    static void SetRotZ(engine::Node* node, float angle) { SetRotAxis(node, 2, angle); }
    static void SetScale(engine::Node* node, float s);

private:
    static void SetPosAxis(engine::Node* node, int axis, float value);
    static void SetRotAxis(engine::Node* node, int axis, float angle);
};
