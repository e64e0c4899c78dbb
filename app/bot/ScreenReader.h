#pragma once
// Reads one look of the screen for the bot through the screen query only: the texts shown, which
// nodes a finger could tap, which windows are open.

#include "app/bot/BotPolicy.h"
#include "app/bot/BotScreen.h"

#include <map>
#include <string>

namespace engine {
class Node;
}

namespace bot {

class ScreenReader {
public:
    // `cashPerSecond` is the bot's own measure; gains are estimated against it.
    ScreenView Look(double playedSeconds, double cashPerSecond);

    // The node behind an offer of the last look (null when it was not found).
    engine::Node* NodeOf(const std::string& id) const;
    // The bot tapped this offer: an opener shared by several nodes moves on to the next.
    void Used(const std::string& id);

    // What a finger can tap: active, visible, interactable and not covered.
    static bool Tappable(const engine::Node& node);
    static std::optional<std::string> TextAt(const std::string& path);
    static std::optional<std::string> TextUnder(const engine::Node& row, const char* relative);
    static std::optional<double> Cash();
    // How many active nodes a path or scene pattern reaches.
    static int CountShown(const std::string& pattern);

private:
    void AddOffer(ScreenView& view, Offer offer, engine::Node* node);
    engine::Node* Opener(const Page& page) const;
    glm::vec2 PointedAt(glm::vec2 tip) const;

    std::map<std::string, engine::Node*> m_nodes;
    std::map<std::string, int> m_opened; // by window: taps on its opener
};

} // namespace bot
