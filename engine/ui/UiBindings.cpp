// Template fields of the UI toolkit's components and of a node's "rect" block.
#include "engine/ui/UiBindings.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"

#include <limits>

namespace engine {
namespace {

// Upper bound for fields that only need a lower limit, such as line spacing and row height.
constexpr float ANY = std::numeric_limits<float>::max();

// Shared by a text's alignment and a layout group's child alignment, so both accept the same
// names.
const FieldReader::Names<TextAnchor> ALIGNMENTS = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// The first of `keys` present, or null.
const char* AnyOf(const FieldReader& f, std::initializer_list<const char*> keys) {
    // The order of the keys decides which one an error message names when several are present.
    for (const char* key : keys)
        if (f.Has(key))
            return key;
    return nullptr;
}

// `key` may not stand beside any of `others`.
bool Exclusive(FieldReader& f, const char* key, std::initializer_list<const char*> others) {
    // An absent key conflicts with nothing. A conflict is also recorded in the reader, so callers
    // may ignore the result and test Failed once after several checks.
    if (!f.Has(key))
        return true;
    if (const char* other = AnyOf(f, others)) {
        f.Fail(key, std::string("cannot be combined with '") + other + "'");
        return false;
    }
    return true;
}

// Several numbers, or one number for all of them.
template <int N>
bool ReadSpread(FieldReader& f, const char* key, glm::vec<N, float>& out, const char* order) {
    // False means either absent or malformed, but only the malformed case records an error. A
    // single 8 read as four values becomes (8, 8, 8, 8).
    const nlohmann::json* v = f.Get(key);
    if (!v)
        return false;
    if (v->is_number()) {
        out = glm::vec<N, float>(v->get<float>());
        return true;
    }
    // The whole array is checked before anything is written, so a bad third number leaves the
    // output as it was.
    bool good = v->is_array() && v->size() == N;
    for (int i = 0; good && i < N; ++i)
        good = (*v)[static_cast<size_t>(i)].is_number();
    if (!good) {
        f.Fail(key, std::string("must be a number or ") + order);
        return false;
    }
    for (int i = 0; i < N; ++i)
        out[i] = (*v)[static_cast<size_t>(i)].get<float>();
    return true;
}

// Each setter runs only after its field was read, so an absent field keeps what the component
// already has. The starting values of the locals are not defaults and never reach it.
void ReadGraphic(Graphic& g, FieldReader& f) {
    glm::vec4 color;
    if (f.ReadColor("color", color))
        g.SetColor(color);
    bool raycast = true;
    if (f.Read("raycastTarget", raycast))
        g.SetRaycastTarget(raycast);
}

void ReadCanvas(Canvas& c, FieldReader& f) {
    glm::vec2 reference;
    if (f.Read("referenceResolution", reference)) {
        // Both axes must pass; 1920 × 0 is refused and the canvas keeps its present resolution.
        if (reference.x >= 1.0f && reference.y >= 1.0f)
            c.SetReferenceResolution(reference);
        else
            f.Fail("referenceResolution", "must be at least 1 × 1");
    }
    float match = 0.0f;
    if (f.Read("matchWidthOrHeight", match, 0.0f, 1.0f))
        c.SetMatchWidthOrHeight(match);
    int order = 0;
    if (f.Read("sortingOrder", order))
        c.SetSortingOrder(order);
    bool ignore = true;
    if (f.Read("ignoreReversedGraphics", ignore))
        c.SetIgnoreReversedGraphics(ignore);
}

void ReadCanvasGroup(CanvasGroup& g, FieldReader& f) {
    float alpha = 1.0f;
    if (f.Read("alpha", alpha, 0.0f, 1.0f))
        g.SetAlpha(alpha);
    // One variable serves three fields. A value left over from an earlier read cannot leak into
    // the next setter, because that setter waits for its own successful read.
    bool flag = true;
    if (f.Read("interactable", flag))
        g.SetInteractable(flag);
    if (f.Read("blocksRaycasts", flag))
        g.SetBlocksRaycasts(flag);
    if (f.Read("ignoreParentGroups", flag))
        g.SetIgnoreParentGroups(flag);
}

void ReadSprite(Image& image, FieldReader& f) {
    const nlohmann::json* sprite = f.Get("sprite");
    bool nativeSize = false;
    f.Read("nativeSize", nativeSize);
    if (!sprite) {
        // Only a true value needs a sprite to take its size from; an explicit false without one is
        // accepted.
        if (nativeSize)
            f.Fail("nativeSize", "needs a 'sprite'");
        return;
    }
    std::string atlas, name;
    if (sprite->is_string()) {
        const std::string& text = sprite->get_ref<const std::string&>();
        // The split is at the first slash, so "ui/icons/star" means atlas "ui" and sprite
        // "icons/star". Text without a slash leaves both parts empty and fails below.
        const size_t slash = text.find('/');
        if (slash != std::string::npos) {
            atlas = text.substr(0, slash);
            name = text.substr(slash + 1);
        }
    } else if (sprite->is_object() && sprite->size() == 2 && sprite->contains("atlas") &&
               sprite->contains("name") && (*sprite)["atlas"].is_string() && (*sprite)["name"].is_string()) {
        // The object form must hold exactly these two string keys; an extra or misspelt one ends
        // in the error below.
        atlas = (*sprite)["atlas"].get<std::string>();
        name = (*sprite)["name"].get<std::string>();
    }
    // Catches every malformed form in one place, including "/star" and "ui/", where one half is
    // empty.
    if (atlas.empty() || name.empty()) {
        f.Fail("sprite", "must be \"atlas/name\" or {\"atlas\": …, \"name\": …}");
        return;
    }
    // A missing sprite is logged by the atlas and leaves the image blank: the window still opens.
    image.SetSprite(atlas, name, nativeSize);
}

void ReadImage(Image& image, FieldReader& f) {
    ReadGraphic(image, f);
    ReadSprite(image, f);
    Image::Type type = Image::Type::Simple;
    if (f.ReadEnum<Image::Type>("imageType", type,
                                {{"Simple", Image::Type::Simple},
                                 {"Sliced", Image::Type::Sliced},
                                 {"Filled", Image::Type::Filled}}))
        image.SetType(type);
    // Starts from the image's current method, because the fill origin below is interpreted by it
    // even when the template names no method. This has to be read before the origin.
    Image::FillMethod method = image.GetFillMethod();
    if (f.ReadEnum<Image::FillMethod>("fillMethod", method,
                                      {{"Horizontal", Image::FillMethod::Horizontal},
                                       {"Vertical", Image::FillMethod::Vertical},
                                       {"Radial360", Image::FillMethod::Radial360}}))
        image.SetFillMethod(method);
    if (f.Has("fillOrigin")) {
        const nlohmann::json* origin = f.Get("fillOrigin");
        const bool radial = method == Image::FillMethod::Radial360;
        // Highest origin number: two ends for a straight fill, four sides for a radial one.
        const int last = radial ? 3 : 1;
        int value = 0;
        if (origin->is_string()) {
            using O = Image::FillOrigin;
            // The same name has different numbers under different methods: "Left" is 0 for a
            // horizontal fill but 3 for a radial one, and "Top" is 1 for a vertical fill but 2 for
            // a radial one.
            if (method == Image::FillMethod::Horizontal)
                f.ReadEnum<O>("fillOrigin", value, {{"Left", 0}, {"Right", 1}});
            else if (method == Image::FillMethod::Vertical)
                f.ReadEnum<O>("fillOrigin", value, {{"Bottom", 0}, {"Top", 1}});
            else
                f.ReadEnum<O>("fillOrigin", value, {{"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3}});
        } else {
            f.Read("fillOrigin", value, 0, last);
        }
        image.SetFillOrigin(value);
    }
    float amount = 1.0f;
    if (f.Read("fillAmount", amount, 0.0f, 1.0f))
        image.SetFillAmount(amount);
    bool flag = true;
    if (f.Read("fillClockwise", flag))
        image.SetFillClockwise(flag);
    if (f.Read("preserveAspect", flag))
        image.SetPreserveAspect(flag);
}

void ReadText(Text& text, FieldReader& f) {
    ReadGraphic(text, f);
    std::string content;
    if (f.Read("text", content))
        text.SetText(std::move(content));
    int size = 0;
    // An out-of-range size is left to the reader to reject, so the clamp inside SetFontSize does
    // not come into play here.
    if (f.Read("fontSize", size, 1, 1000))
        text.SetFontSize(size);
    TextAnchor alignment = TextAnchor::UpperLeft;
    if (f.ReadEnum("alignment", alignment, ALIGNMENTS))
        text.SetAlignment(alignment);
    bool wrap = true;
    if (f.Read("wrap", wrap))
        text.SetWrap(wrap);
    float spacing = 1.0f;
    if (f.Read("lineSpacing", spacing, 0.0f, ANY))
        text.SetLineSpacing(spacing);
    if (const nlohmann::json* fit = f.Get("bestFit")) {
        // A plain boolean uses the default sizes of SetBestFit, so true searches from 10 to 40.
        if (fit->is_boolean()) {
            text.SetBestFit(fit->get<bool>());
        } else if (fit->is_array() && fit->size() == 2 && (*fit)[0].is_number_integer() &&
                   (*fit)[1].is_number_integer() && (*fit)[0].get<int64_t>() >= 1 &&
                   (*fit)[0].get<int64_t>() <= (*fit)[1].get<int64_t>() && (*fit)[1].get<int64_t>() <= 1000) {
            // The limits were tested on 64-bit values, so narrowing to int here loses nothing; a
            // maximum of 5000000000 has already been turned away.
            text.SetBestFit(true, (*fit)[0].get<int>(), (*fit)[1].get<int>());
        } else {
            f.Fail("bestFit", "must be true, false or [min size, max size] (whole numbers, 1 ≤ min ≤ max)");
        }
    }
}

void ReadButton(Button& button, FieldReader& f) {
    bool interactable = true;
    if (f.Read("interactable", interactable))
        button.SetInteractable(interactable);
    glm::vec4 tint;
    if (f.ReadColor("pressedTint", tint))
        button.SetPressedTint(tint);
    if (f.ReadColor("disabledTint", tint))
        button.SetDisabledTint(tint);
    std::string target;
    // Read last because a button without a target ends here; a field added after this return would
    // be skipped for such buttons.
    if (!f.Read("target", target))
        return;
    // The target is usually a child, which does not exist until the whole tree is built.
    f.Link([&button, target]() -> std::string {
        // The name was copied into the link but the button is held by reference, so the button
        // must still exist when the link runs. The search starts from the button's own node.
        Node* node = button.GetNode()->Find(target);
        if (!node)
            return "'target' names no node ('" + target + "' under the button)";
        // Asks for the base class, so any Graphic on the node, such as a Text, can take the tint.
        Graphic* graphic = node->GetComponent<Graphic>();
        if (!graphic)
            return "'target' node '" + target + "' has no image or text";
        button.SetTargetGraphic(graphic);
        // An empty string reports success; any other text is the error message.
        return {};
    });
}

// Fields common to both kinds of layout group. Padding here runs left, right, top, bottom, whereas
// the stretch insets of a rectangle run left, bottom, right, top.
void ReadLayout(LayoutGroup& layout, FieldReader& f) {
    glm::vec4 padding;
    if (ReadSpread<4>(f, "padding", padding, "[left, right, top, bottom]"))
        layout.SetPadding(padding);
    TextAnchor alignment = TextAnchor::UpperLeft;
    if (f.ReadEnum("childAlignment", alignment, ALIGNMENTS))
        layout.SetChildAlignment(alignment);
}

void ReadVertical(VerticalLayoutGroup& layout, FieldReader& f) {
    ReadLayout(layout, f);
    float spacing = 0.0f;
    // No range is passed, so a negative spacing, which makes children overlap, is not ruled out
    // here.
    if (f.Read("spacing", spacing))
        layout.SetSpacing(spacing);
    bool control = false;
    if (f.Read("controlChildWidth", control))
        layout.SetControlChildWidth(control);
}

void ReadGrid(GridLayoutGroup& grid, FieldReader& f) {
    ReadLayout(grid, f);
    glm::vec2 cell;
    // One number gives a square cell: 80 means 80 × 80. The limit is tested afterwards on both
    // axes.
    if (f.ReadVec2OrNumber("cellSize", cell)) {
        if (cell.x > 0.0f && cell.y > 0.0f)
            grid.SetCellSize(cell);
        else
            f.Fail("cellSize", "must be above 0");
    }
    glm::vec2 spacing;
    if (f.ReadVec2OrNumber("spacing", spacing))
        grid.SetSpacing(spacing);
    using C = GridLayoutGroup::Constraint;
    // SetConstraint takes both values together, so each starts from the grid's current one. A
    // template giving only a count of 4 keeps the present constraint kind.
    C constraint = grid.GetConstraint();
    int count = grid.ConstraintCount();
    const bool hasConstraint = f.ReadEnum<C>("constraint", constraint,
                                             {{"Flexible", C::Flexible},
                                              {"FixedColumnCount", C::FixedColumnCount},
                                              {"FixedRowCount", C::FixedRowCount}});
    // Stored before the test so that both fields are always read; calling the two reads inside the
    // condition would skip this one whenever the first succeeded.
    const bool hasCount = f.Read("constraintCount", count, 1, std::numeric_limits<int>::max());
    if (hasConstraint || hasCount)
        grid.SetConstraint(constraint, count);
}

void ReadScrollList(ScrollList& list, FieldReader& f) {
    float height = 0.0f;
    // The minimum equals the clamp in SetRowHeight, but a smaller height in a template is an error
    // instead of being raised to 1.
    if (f.Read("rowHeight", height, 1.0f, ANY))
        list.SetRowHeight(height);
    float spacing = 0.0f;
    if (f.Read("spacing", spacing))
        list.SetSpacing(spacing);
    glm::vec2 padding;
    if (ReadSpread<2>(f, "padding", padding, "[top, bottom]"))
        list.SetPadding(padding.x, padding.y);
    float rate = 0.0f;
    // The rate is the share of speed kept per second: at 0.135 a glide of 1000 units per second is
    // down to 135 a second later. A rate above 1 would make it speed up.
    if (f.Read("decelerationRate", rate, 0.0f, 1.0f))
        list.SetDecelerationRate(rate);
}

void ReadWorldAnchor(WorldAnchor& anchor, FieldReader& f) {
    glm::vec3 offset;
    if (f.Read("offset", offset))
        anchor.SetOffset(offset);
    bool flag = false;
    if (f.Read("scaleWithDistance", flag))
        anchor.SetScaleWithDistance(flag);
    if (f.Read("followNodeScale", flag))
        anchor.SetFollowNodeScale(flag);
    float distance = 0.0f;
    if (f.Has("referenceDistance") && f.Read("referenceDistance", distance)) {
        if (distance > 0.0f)
            anchor.SetReferenceDistance(distance);
        else
            f.Fail("referenceDistance", "must be above 0");
    }
    glm::vec2 limits;
    if (f.Read("scaleLimits", limits)) {
        // Equal limits are allowed and pin the scale: [1, 1] keeps it at 1. A reversed pair such
        // as [2, 1] is refused.
        if (limits.x > 0.0f && limits.y >= limits.x)
            anchor.SetScaleLimits(limits.x, limits.y);
        else
            f.Fail("scaleLimits", "must be [min, max] with 0 < min <= max");
    }
    int order = 0;
    // The order belongs to a Canvas on the same node, so that canvas must be in place before the
    // anchor's fields are read.
    if (f.Read("sortingOrder", order))
        if (Canvas* canvas = anchor.GetNode()->GetComponent<Canvas>())
            canvas->SetSortingOrder(order);
    std::string target;
    if (!f.Read("target", target))
        return;
    // A node of the same template, which may not be built yet.
    f.Link([&anchor, target]() -> std::string {
        // As with a button's target, the anchor is held by reference until the link runs, and the
        // search starts from its own node.
        Node* node = anchor.GetNode()->Find(target);
        if (!node)
            return "'target' names no node ('" + target + "' under the anchor)";
        anchor.SetTarget(node);
        return {};
    });
}

// Reader for components that take no template fields, so they register the same way as the others.
template <class T> void NoFields(T&, FieldReader&) {}

} // namespace

// Checks which keys stand together before applying any of them, then applies pivot, anchors,
// stretch, size and position in that order. A conflict therefore changes no value of the
// rectangle, while a malformed value found later may leave earlier fields applied.
std::string ReadRect(Node& node, const nlohmann::json& rect) {
    FieldReader f(rect);
    auto* rt = node.GetOrAddComponent<RectTransform>();
    // Stretching and offsets each settle the rectangle whole; mixing them with the single values
    // would depend on the order they are applied in.
    Exclusive(f, "stretch",
              {"anchor", "anchorMin", "anchorMax", "size", "sizeDelta", "anchoredPosition", "offsetMin",
               "offsetMax"});
    Exclusive(f, "anchor", {"anchorMin", "anchorMax"});
    Exclusive(f, "size", {"sizeDelta"});
    Exclusive(f, "offsetMin", {"size", "sizeDelta", "anchoredPosition"});
    Exclusive(f, "offsetMax", {"size", "sizeDelta", "anchoredPosition"});
    // True when exactly one of the two is present. Size and position are both derived from the
    // pair, so one alone settles neither.
    if (f.Has("offsetMin") != f.Has("offsetMax"))
        f.Fail(f.Has("offsetMin") ? "offsetMin" : "offsetMax", "needs both 'offsetMin' and 'offsetMax'");
    if (f.Failed())
        return f.Error();

    glm::vec2 v;
    // The pivot comes first because the offsets at the end are converted with it.
    if (f.Read("pivot", v))
        rt->SetPivot(v);
    // Sets both anchors to the same point, so the rectangle does not stretch with its parent.
    if (f.Read("anchor", v))
        rt->SetAnchors(v, v);
    if (f.Read("anchorMin", v))
        rt->SetAnchorMin(v);
    if (f.Read("anchorMax", v))
        rt->SetAnchorMax(v);
    if (const nlohmann::json* stretch = f.Get("stretch")) {
        // True stretches with zero insets, false leaves the rectangle alone, and a single number
        // insets all four sides equally.
        glm::vec4 insets(0.0f);
        if (stretch->is_boolean()) {
            if (stretch->get<bool>())
                rt->Stretch(insets);
        } else if (ReadSpread<4>(f, "stretch", insets, "[left, bottom, right, top]")) {
            rt->Stretch(insets);
        }
    }
    // The checks above ensure that at most one of these two spellings is present, so their order
    // here does not matter.
    if (f.Read("size", v) || f.Read("sizeDelta", v))
        rt->SetSizeDelta(v);
    if (f.Read("anchoredPosition", v))
        rt->SetAnchoredPosition(v);
    glm::vec2 offsetMin, offsetMax;
    if (f.Read("offsetMin", offsetMin) && f.Read("offsetMax", offsetMax)) {
        // With a pivot of 0.5, offsets (10, 20) and (-30, -40) give a size delta of (-40, -60) and
        // a position of (10 - 20, 20 - 30) = (-10, -10).
        const glm::vec2 sizeDelta = offsetMax - offsetMin;
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(offsetMin + sizeDelta * rt->Pivot());
    }
    return f.Finish();
}

// Ties each component type to its template name and field reader, and installs ReadRect for the
// "rect" block. Templates refer to components by these strings, so renaming one breaks the
// templates that use it.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.SetRectHandler(ReadRect);
    RegisterWithFields<Canvas>(registry, "Canvas", ReadCanvas);
    RegisterWithFields<CanvasGroup>(registry, "CanvasGroup", ReadCanvasGroup);
    RegisterWithFields<Image>(registry, "Image", ReadImage);
    RegisterWithFields<Text>(registry, "Text", ReadText);
    RegisterWithFields<Button>(registry, "Button", ReadButton);
    RegisterWithFields<EventTrigger>(registry, "EventTrigger", NoFields<EventTrigger>);
    RegisterWithFields<RectMask>(registry, "RectMask", NoFields<RectMask>);
    RegisterWithFields<VerticalLayoutGroup>(registry, "VerticalLayoutGroup", ReadVertical);
    RegisterWithFields<GridLayoutGroup>(registry, "GridLayoutGroup", ReadGrid);
    RegisterWithFields<ScrollList>(registry, "ScrollList", ReadScrollList);
    RegisterWithFields<WorldAnchor>(registry, "WorldAnchor", ReadWorldAnchor);
}

} // namespace engine
