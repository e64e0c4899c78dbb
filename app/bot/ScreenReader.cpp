#include "app/bot/ScreenReader.h"

#include "app/bot/BotSteps.h"
#include "app/bot/ScreenNumber.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenQuery.h"

#include <algorithm>

using engine::Node;
using engine::ScreenQuery;

namespace bot {
namespace {

// Early on the bot has measured nothing; steps still need a scale to be compared on.
constexpr double MIN_RATE = 1.0;

std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = path.find('/', from)) != std::string::npos; from = at + 1)
        parts.push_back(path.substr(from, at - from));
    parts.push_back(path.substr(from));
    return parts;
}

bool Matches(const std::string& segment, const std::string& name) {
    if (!segment.empty() && segment.back() == '*')
        return name.compare(0, segment.size() - 1, segment, 0, segment.size() - 1) == 0;
    return segment == name;
}

// Every active node the pattern reaches, in scene order.
void Collect(Node* at, const std::vector<std::string>& parts, size_t index, std::vector<Node*>& out) {
    if (index == parts.size()) {
        out.push_back(at);
        return;
    }
    const size_t count = at ? at->ChildCount() : engine::Scene::Current().RootCount();
    for (size_t i = 0; i < count; ++i) {
        Node* child = at ? at->Child(i) : engine::Scene::Current().RootAt(i);
        if (child && ScreenQuery::IsActive(*child) && Matches(parts[index], child->Name()))
            Collect(child, parts, index + 1, out);
    }
}

bool IsPattern(const std::string& path) {
    return path.find('*') != std::string::npos;
}

// Every active node a scene pattern reaches.
std::vector<Node*> FindAll(const std::string& pattern) {
    std::vector<Node*> found;
    if (engine::Scene::HasCurrent())
        Collect(nullptr, Segments(pattern), 0, found);
    return found;
}

// A path, or a scene pattern whose segments may end in '*' ("Factory_*/Platform/Platform_*/CarBody_2":
// whichever factory and platform step is on the screen). Of several matches, the one a finger could
// tap is taken.
Node* FindNode(const std::string& path) {
    if (path.find('*') == std::string::npos)
        return ScreenQuery::Find(path).node;
    const std::vector<Node*> found = FindAll(path);
    for (Node* node : found)
        if (ScreenReader::Tappable(*node))
            return node;
    return found.empty() ? nullptr : found.front();
}

double EstimateGain(const OfferStep& step, const Node& row, double rate) {
    const Gain rule = step.gain;
    rate = std::max(rate, MIN_RATE);
    switch (rule) {
    case Gain::None:
        return 0.0;
    case Gain::MachineLevel: {
        const GainPaths& paths = MachineGainPaths();
        const auto income = ScreenReader::TextUnder(row, paths.income);
        const auto level = ScreenReader::TextUnder(row, paths.level);
        const auto count = ScreenReader::TextUnder(row, paths.count);
        const double perSecond = income ? ScreenNumber::Parse(*income).value_or(0.0) : 0.0;
        const double lv = level ? std::max(1.0, ScreenNumber::Parse(*level).value_or(1.0)) : 1.0;
        const double levels = count ? std::max(1.0, ScreenNumber::Parse(*count).value_or(1.0)) : 1.0;
        // A machine earning nothing yet still feeds the line: worth a little of the rate. The sign
        // promises what the machine makes at full pace; what its worker carries to it is what the
        // line measurably earns, so the rate caps it.
        const double earns = std::min(perSecond, rate);
        return perSecond > 0.0 ? earns / lv * levels : 0.05 * rate * levels;
    }
    case Gain::Percent: {
        const auto desc = ScreenReader::TextUnder(row, step.gainText);
        double percent = desc ? ScreenNumber::Percent(*desc).value_or(5.0) : 5.0;
        // Where the row also shows what it gives now, the step is the difference.
        if (const auto now = ScreenReader::TextUnder(row, step.gainNow))
            if (const auto current = ScreenNumber::Percent(*now); current && *current < percent)
                percent = (percent - *current) / (1.0 + *current / 100.0);
        return percent / 100.0 * rate;
    }
    case Gain::Floor:
        // A new machine earns about what the line earned before it, at first.
        return 1.0 * rate;
    case Gain::Platform:
        return 0.1 * rate;
    }
    return 0.0;
}

// Where the tutorial's finger points: its pivot is the tip of the drawn finger, not the middle of
// the picture.
std::optional<glm::vec2> FingerTip(const Node& finger) {
    const auto rect = ScreenQuery::Rect(finger);
    if (!rect)
        return std::nullopt;
    const auto* transform = finger.GetComponent<engine::RectTransform>();
    const glm::vec2 pivot = transform ? transform->Pivot() : glm::vec2(0.5f);
    return rect->min + pivot * (rect->max - rect->min);
}

} // namespace

bool ScreenReader::Tappable(const Node& node) {
    if (!(ScreenQuery::IsActive(node) && ScreenQuery::IsVisible(node) && ScreenQuery::IsInteractable(node) &&
          ScreenQuery::IsFrontmostAt(node)))
        return false;
    if (node.GetComponent<engine::RectTransform>())
        return true;
    // A scene object behind a button or a panel of the screen: the finger would press that instead.
    const auto point = ScreenQuery::TapPoint(node);
    return point && !engine::EventSystem::Raycast(*point);
}

std::optional<std::string> ScreenReader::TextAt(const std::string& path) {
    Node* node = FindNode(path);
    if (!node || !ScreenQuery::IsActive(*node))
        return std::nullopt;
    return ScreenQuery::ShownText(*node);
}

std::optional<std::string> ScreenReader::TextUnder(const Node& row, const char* relative) {
    if (!relative || !*relative)
        return std::nullopt;
    Node* node = row.Find(relative);
    if (!node || !ScreenQuery::IsActive(*node))
        return std::nullopt;
    return ScreenQuery::ShownText(*node);
}

std::optional<double> ScreenReader::Cash() {
    const auto text = TextAt(CASH_TEXT);
    return text ? ScreenNumber::Parse(*text) : std::nullopt;
}

Node* ScreenReader::Opener(const Page& page) const {
    if (!IsPattern(page.opener))
        return FindNode(page.opener);
    // Several nodes open the same window (each machine its own page of it): in turn, one per visit.
    std::vector<Node*> tappable;
    for (Node* node : FindAll(page.opener))
        if (Tappable(*node))
            tappable.push_back(node);
    if (tappable.empty())
        return FindNode(page.opener);
    const auto used = m_opened.find(page.window);
    return tappable[(used == m_opened.end() ? 0 : used->second) % tappable.size()];
}

void ScreenReader::Used(const std::string& id) {
    if (id.rfind("open:", 0) == 0)
        ++m_opened[id.substr(5)];
}

int ScreenReader::CountShown(const std::string& pattern) {
    if (!IsPattern(pattern)) {
        Node* node = FindNode(pattern);
        return node && ScreenQuery::IsActive(*node) ? 1 : 0;
    }
    return static_cast<int>(FindAll(pattern).size());
}

engine::Node* ScreenReader::NodeOf(const std::string& id) const {
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : it->second;
}

void ScreenReader::AddOffer(ScreenView& view, Offer offer, Node* node) {
    offer.tappable = node && Tappable(*node);
    offer.shown = node && ScreenQuery::IsActive(*node) && ScreenQuery::IsVisible(*node);
    m_nodes[offer.id] = node;
    view.offers.push_back(std::move(offer));
}

ScreenView ScreenReader::Look(double playedSeconds, double cashPerSecond) {
    m_nodes.clear();
    ScreenView view;
    view.playedSeconds = playedSeconds;
    view.cashPerSecond = cashPerSecond;
    view.cash = Cash().value_or(0.0);
    if (const auto diamonds = TextAt(DIAMOND_TEXT))
        view.diamonds = ScreenNumber::Parse(*diamonds).value_or(0.0);
    if (const auto store = TextAt(COIN_STORE_TEXT))
        view.coinStore = ScreenNumber::Parse(*store);
    for (const char* path : FINGERS)
        if (Node* finger = FindNode(path);
            finger && ScreenQuery::IsActive(*finger) && ScreenQuery::IsVisible(*finger)) {
            view.finger = FingerTip(*finger);
            break;
        }
    if (Node* arrow = FindNode(GOLD_TREE_ARROW);
        arrow && ScreenQuery::IsActive(*arrow) && ScreenQuery::IsVisible(*arrow))
        view.arrow = ScreenQuery::TapPoint(*arrow);
    view.screenCentre = glm::vec2(engine::Screen::Width(), engine::Screen::Height()) * 0.5f;
    view.machinesBuilt = CountShown(BUILT_MACHINES);

    std::vector<std::string> windows{"MainWindow", "TopDataWindow"};
    for (const OfferStep& step : OfferSteps())
        if (!IsPattern(step.window) &&
            std::find(windows.begin(), windows.end(), step.window) == windows.end())
            windows.push_back(step.window);
    for (const Page& page : Pages())
        if (std::find(windows.begin(), windows.end(), page.window) == windows.end())
            windows.push_back(page.window);
    for (const std::string& window : windows)
        if (Node* root = FindNode(window); root && ScreenQuery::IsActive(*root))
            view.openWindows.push_back(window);

    for (const OfferStep& step : OfferSteps()) {
        // A scene pattern: every node it reaches is a row, on the factory's screen.
        const bool inScene = IsPattern(step.window);
        Node* root = inScene ? nullptr : FindNode(step.window);
        if (!root && !inScene)
            continue;
        std::vector<Node*> rows;
        if (inScene) {
            rows = FindAll(step.window);
        } else if (!*step.list) {
            rows.push_back(root);
        } else if (Node* list = root->Find(step.list)) {
            for (size_t i = 0; i < list->ChildCount(); ++i)
                if (Node* row = list->Child(i); ScreenQuery::IsActive(*row))
                    rows.push_back(row);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            Node* tap = *step.tap ? rows[i]->Find(step.tap) : rows[i];
            if (!tap || !ScreenQuery::IsActive(*tap))
                continue;
            if (*step.unless)
                if (Node* cover = rows[i]->Find(step.unless); cover && ScreenQuery::IsActive(*cover))
                    continue; // greyed out: a tap would do nothing
            Offer offer;
            offer.kind = step.kind;
            offer.window = inScene ? "MainWindow" : step.window;
            offer.id = step.id;
            if (const auto name = TextUnder(*rows[i], step.name))
                offer.id += ":" + *name;
            else if (*step.list || inScene)
                offer.id += ":" + std::to_string(i);
            offer.path = std::string(step.window) +
                         (*step.list ? "/" + std::string(step.list) + "/" + rows[i]->Name() : "") +
                         (*step.tap ? "/" + std::string(step.tap) : "");
            if (*step.price) {
                const auto text = TextUnder(*rows[i], step.price);
                if (!text)
                    continue; // a price not shown is not an offer
                const auto price = ScreenNumber::Parse(*text);
                offer.price = price.value_or(0.0); // "FREE" reads as nothing
            }
            offer.gain = EstimateGain(step, *rows[i], cashPerSecond);
            offer.currency = step.currency;
            offer.nextFactory = step.nextFactory;
            AddOffer(view, std::move(offer), tap);
        }
    }

    for (const Page& page : Pages()) {
        const bool open = view.IsOpen(page.window);
        if (!open && !page.opener.empty()) {
            Offer offer{"open:" + page.window, "MainWindow", page.opener, Act::Open};
            AddOffer(view, std::move(offer), Opener(page));
        } else if (open) {
            Offer offer{"close:" + page.window, page.window, page.closer, Act::Close};
            AddOffer(view, std::move(offer), FindNode(page.closer));
        }
        // The badge that says a visit is worth it, only while it shows.
        if (!page.when.empty())
            if (Node* badge = FindNode(page.when);
                badge && ScreenQuery::IsActive(*badge) && ScreenQuery::IsVisible(*badge)) {
                Offer offer{"when:" + page.window, "MainWindow", page.when, Act::Wait};
                AddOffer(view, std::move(offer), badge);
            }
    }
    if (view.finger)
        view.finger = PointedAt(*view.finger);
    return view;
}

// A finger points at something a player then taps where it is: its own tap point (the tip of the
// drawn finger may stand off a scene object's tap area). What is pointed at is the nearest thing
// that could be tapped; nothing near, and the tip itself is tapped.
glm::vec2 ScreenReader::PointedAt(glm::vec2 tip) const {
    constexpr float REACH = 150.0f; // screen pixels
    std::vector<Node*> candidates;
    for (const auto& [id, node] : m_nodes)
        if (node)
            candidates.push_back(node);
    for (const char* pattern : FINGER_SCENE_TARGETS)
        for (Node* node : FindAll(pattern))
            candidates.push_back(node);
    std::optional<glm::vec2> best;
    float bestDistance = REACH;
    for (Node* node : candidates) {
        if (!Tappable(*node))
            continue;
        const auto at = ScreenQuery::TapPoint(*node);
        if (at && glm::distance(*at, tip) < bestDistance) {
            bestDistance = glm::distance(*at, tip);
            best = at;
        }
    }
    return best.value_or(tip);
}

} // namespace bot
