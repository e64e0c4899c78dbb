#include "Gallery.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;

namespace ui_test {
namespace {

glm::vec2 V2(const json& j, const char* key, glm::vec2 fallback) {
    return j.contains(key) ? glm::vec2(j[key][0].get<float>(), j[key][1].get<float>()) : fallback;
}
glm::vec3 V3(const json& j, const char* key, glm::vec3 fallback) {
    return j.contains(key) ? glm::vec3(j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>())
                           : fallback;
}
glm::vec4 V4(const json& j, const char* key, glm::vec4 fallback) {
    return j.contains(key) ? glm::vec4(j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>(),
                                       j[key][3].get<float>())
                           : fallback;
}

TextAnchor Anchor(const std::string& name) {
    static const std::map<std::string, TextAnchor> names = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    auto it = names.find(name);
    return it == names.end() ? TextAnchor::UpperLeft : it->second;
}

void AddText(Node* node, const json& t) {
    auto* text = node->AddComponent<Text>();
    text->SetText(t.value("text", ""));
    text->SetFontSize(t.value("size", 28));
    text->SetColor(V4(t, "color", glm::vec4(1.0f)));
    text->SetAlignment(Anchor(t.value("align", "UpperLeft")));
    text->SetRaycastTarget(false);
    if (t.contains("bestFit"))
        text->SetBestFit(true, t["bestFit"][0].get<int>(), t["bestFit"][1].get<int>());
}

Node* BuildUi(const json& j, Node* parent, Gallery& gallery) {
    Node* node = Node::Create(j.value("name", "node"), parent);
    gallery.nodes[node->Name()] = node;
    if (!parent) {
        node->AddComponent<Canvas>();
    } else {
        auto* rt = node->AddComponent<RectTransform>();
        rt->SetAnchors(V2(j, "anchorMin", glm::vec2(0.5f)), V2(j, "anchorMax", glm::vec2(0.5f)));
        rt->SetPivot(V2(j, "pivot", glm::vec2(0.5f)));
        rt->SetSizeDelta(V2(j, "size", glm::vec2(100.0f)));
        rt->SetAnchoredPosition(V2(j, "pos", glm::vec2(0.0f)));
    }
    if (j.contains("image")) {
        const json& im = j["image"];
        auto* image = node->AddComponent<Image>();
        image->SetColor(V4(im, "color", glm::vec4(1.0f)));
        if (im.contains("sprite"))
            image->SetSprite(im["sprite"][0].get<std::string>(), im["sprite"][1].get<std::string>());
        const std::string type = im.value("type", "simple");
        image->SetType(type == "sliced"   ? Image::Type::Sliced
                       : type == "filled" ? Image::Type::Filled
                                          : Image::Type::Simple);
        const std::string method = im.value("fillMethod", "horizontal");
        image->SetFillMethod(method == "radial"     ? Image::FillMethod::Radial360
                             : method == "vertical" ? Image::FillMethod::Vertical
                                                    : Image::FillMethod::Horizontal);
        image->SetFillOrigin(im.value("fillOrigin", 0));
        image->SetFillAmount(im.value("fillAmount", 1.0f));
    }
    if (j.contains("text"))
        AddText(node, j["text"]);
    if (j.value("button", false))
        node->AddComponent<Button>()->OnClick().AddListener([clicks = gallery.clicks] { ++*clicks; });
    if (j.contains("group"))
        node->AddComponent<CanvasGroup>()->SetAlpha(j["group"].value("alpha", 1.0f));
    if (j.value("mask", false))
        node->AddComponent<RectMask>();
    if (j.contains("grid")) {
        const json& g = j["grid"];
        auto* grid = node->AddComponent<GridLayoutGroup>();
        grid->SetCellSize(V2(g, "cell", glm::vec2(100.0f)));
        grid->SetSpacing(V2(g, "spacing", glm::vec2(0.0f)));
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, g.value("columns", 1));
        grid->SetChildAlignment(Anchor(g.value("align", "UpperLeft")));
    }
    if (j.contains("vertical")) {
        const json& v = j["vertical"];
        auto* column = node->AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(v.value("spacing", 0.0f));
        column->SetPadding(V4(v, "padding", glm::vec4(0.0f)));
        column->SetControlChildWidth(v.value("controlWidth", false));
    }
    if (j.contains("children"))
        for (const json& child : j["children"])
            BuildUi(child, node, gallery);
    if (j.contains("scroll")) {
        const json& s = j["scroll"];
        auto* list = node->AddComponent<ScrollList>();
        list->SetRowHeight(s.value("rowHeight", 40.0f));
        list->SetSpacing(s.value("spacing", 0.0f));
        list->SetRowFactory([](Node* content) {
            Node* row = Node::Create("row", content);
            row->AddComponent<Image>();
            Node* label = Node::Create("Text", row);
            label->AddComponent<RectTransform>()->Stretch({16, 0, 16, 0});
            AddText(label, json{{"size", 26}, {"color", {0.15, 0.1, 0.05, 1}}, {"align", "MiddleLeft"}});
            return row;
        });
        list->SetRowBinder([](Node* row, int index) {
            row->GetComponent<Image>()->SetColor(index % 2 ? glm::vec4(0.86f, 0.8f, 0.7f, 1)
                                                           : glm::vec4(0.96f, 0.93f, 0.86f, 1));
            row->Find("Text")->GetComponent<Text>()->SetText("Row " + std::to_string(index + 1) + " of 1000");
        });
        list->SetItemCount(s.value("count", 0));
    }
    return node;
}

MeshPtr Shape(const json& p) {
    PrimitiveStyle style;
    style.color = V4(p, "color", glm::vec4(1.0f));
    style.color.a = 1.0f; // the renderer's colour carries the alpha
    if (p.contains("top"))
        style.topColor = V4(p, "top", glm::vec4(1.0f));
    style.faceShade = p.value("faceShade", 0.0f);
    style.flat = !p.value("smooth", false);
    const std::string shape = p.value("shape", "box");
    const json& s = p["size"];
    const auto at = [&](size_t i) { return i < s.size() ? s[i].get<float>() : 1.0f; };
    if (shape == "plane")
        return primitives::Plane(at(0), at(1), 8, style);
    if (shape == "cylinder")
        return primitives::Cylinder(at(0), at(1), 10, style);
    if (shape == "cone")
        return primitives::Cone(at(0), at(1), 8, style);
    if (shape == "sphere")
        return primitives::Sphere(at(0), 14, 10, style);
    if (shape == "capsule")
        return primitives::Capsule(at(0), at(1), 12, 8, style);
    return primitives::Box({at(0), at(1), at(2)}, style);
}

} // namespace

Gallery BuildGallery(const std::string& jsonPath, int widthPixels, int heightPixels) {
    Gallery gallery;
    std::ifstream in(jsonPath);
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        gallery.error = "cannot parse " + jsonPath;
        return gallery;
    }
    for (const json& p : root["primitives"]) {
        Node* node = Node::Create(p.value("name", "mesh"));
        node->SetLocalPosition(V3(p, "position", glm::vec3(0.0f)));
        node->SetLocalEulerAngles(V3(p, "rotation", glm::vec3(0.0f)));
        const glm::vec4 color = V4(p, "color", glm::vec4(1.0f));
        // Vertex colours carry the look; the renderer's colour carries the alpha (the glass box fades).
        node->AddComponent<MeshRenderer>(Shape(p), MakeMaterial({1, 1, 1, color.a}));
        gallery.nodes[node->Name()] = node;
    }
    const json& camera = root["camera"];
    gallery.view.view =
        glm::lookAt(V3(camera, "eye", {0, 3, 10}), V3(camera, "target", {0, 0, 0}), {0, 1, 0});
    gallery.view.projection =
        glm::perspective(glm::radians(camera.value("fov", 50.0f)),
                         static_cast<float>(widthPixels) / static_cast<float>(heightPixels), 0.1f, 200.0f);
    BuildUi(root["ui"], nullptr, gallery);
    gallery.ok = true;
    return gallery;
}

} // namespace ui_test
