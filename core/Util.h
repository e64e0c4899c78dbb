#pragma once
// Small conveniences on scene nodes and text that every window and view uses.

#include "config/CompositeFormat.h"
#include "engine/scene/Node.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {
class Text;
class Image;
class Graphic;
} // namespace engine

class Util {
public:
    // Shows the translation of `key` on the text and remembers the key so a language change
    // re-translates it.
    static void SetText(engine::Text* text, const std::string& key);
    // The same with composite-format arguments ({0}, {1} ...).
    static void SetTextFormat(engine::Text* text, const std::string& key, std::vector<FormatArg> objs);
    // "{0}-{1}-{2}": year, month and day without leading zeros.
    static void SetDateText(engine::Text* text, int year, int month, int day);
    // The sprite from the atlas, or none (logged "Sprite is null <atlas>/<name>"); native size on request.
    static void SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative = false);
    static void SetAlpha(engine::Graphic* graphic, float a);
    static void SetRGB(engine::Graphic* graphic, const glm::vec3& color);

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
