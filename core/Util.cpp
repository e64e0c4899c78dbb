/*
 * Null-tolerant setters for scene nodes, texts and graphics, plus a number parser that logs
 * failures. The position, rotation and colour setters read the current value, replace one part and
 * write the whole back. SetText and SetTextFormat also record the key and arguments in a LangProxy
 * on the text's node.
 */
#include "core/Util.h"

#include "config/RefLanguage.h"
#include "core/LangProxy.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/SaveFormat.h"

bool Util::TryDoubleParse(std::string_view str, double& value) {
    if (SaveFormat::TryParseDouble(str, value))
        return true;
    // Overwrites whatever the caller had in value, so a default set beforehand does not survive a
    // failure.
    value = 0.0;
    engine::Log::Error(std::string(str) + " Error:" + "the text is not a number");
    return false;
}

void Util::SetExpandActive(engine::Node* node, bool isActive) {
    if (node && node->ActiveSelf() != isActive)
        node->SetActive(isActive);
}

void Util::SetScale(engine::Node* node, float s) {
    if (node)
        node->SetLocalScale(glm::vec3(s));
}

// axis is 0, 1 or 2 for x, y or z; the other two keep their values.
void Util::SetPosAxis(engine::Node* node, int axis, float value) {
    if (!node)
        return;
    glm::vec3 p = node->LocalPosition();
    p[axis] = value;
    node->SetLocalPosition(p);
}

void Util::SetRotAxis(engine::Node* node, int axis, float angle) {
    if (!node)
        return;
    glm::vec3 e = node->LocalEulerAngles();
    e[axis] = angle;
    node->SetLocalEulerAngles(e);
}

void Util::SetText(engine::Text* text, const std::string& key) {
    if (!text)
        return;
    LangProxy* proxy = text->GetNode()->GetOrAddComponent<LangProxy>();
    proxy->langKey = key;
    // Drops arguments left by an earlier SetTextFormat, which do not belong to this key.
    proxy->langValue.reset();
    proxy->isDynamic = true;
    text->SetText(RefLanguage::GetValue(key));
}

void Util::SetTextFormat(engine::Text* text, const std::string& key, std::vector<FormatArg> objs) {
    if (!text)
        return;
    LangProxy* proxy = text->GetNode()->GetOrAddComponent<LangProxy>();
    proxy->langKey = key;
    proxy->isDynamic = true;
    text->SetText(RefLanguage::GetValueParam(key, objs));
    // Moved last, because GetValueParam above still reads the arguments.
    proxy->langValue = std::move(objs);
}

// Writes the text directly and leaves any LangProxy on the node as it was.
void Util::SetDateText(engine::Text* text, int year, int month, int day) {
    if (text)
        text->SetText(FormatComposite("{0}-{1}-{2}", {year, month, day}));
}

void Util::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (image)
        image->SetSprite(atlasName, spriteName, setNative);
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (!graphic)
        return;
    glm::vec4 c = graphic->Color();
    c.a = a;
    graphic->SetColor(c);
}

// Keeps the current alpha, so a fade set through SetAlpha survives a recolour.
void Util::SetRGB(engine::Graphic* graphic, const glm::vec3& color) {
    if (graphic)
        graphic->SetColor(glm::vec4(color, graphic->Color().a));
}
