#pragma once
// What the bot has read off the screen in one look: the currency bar, the coin store, the open
// windows and every offer it could tap, each with its shown price and an estimate of what it adds.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bot {

enum class Act {
    Claim,    // a reward, an OK, a close on a message: free and in the way
    Ad,       // a rewarded ad offered in place of a claim or as a free level
    Tutorial, // the tutorial's finger
    Bonus,    // the flying bonus
    Collect,  // the coin store
    Buy,      // an upgrade, a floor, a research level, a CEO: costs cash
    Open,     // a window's opener
    Close,    // a window's close button
    Steer,    // the gold-tree arrow
    Wait,
};

const char* ActName(Act act);

enum class Currency { Cash, Diamond };

struct Offer {
    std::string id;     // the same offer keeps its id between looks
    std::string window; // the window it lives in; "MainWindow" for the HUD
    std::string path;   // what to tap
    Act kind = Act::Buy;
    double price = 0.0; // shown on it, in its currency; 0 for free
    Currency currency = Currency::Cash;
    double gain = 0.0;     // estimated cash per second it adds
    bool tappable = false; // visible, active, interactable and frontmost now
    bool shown = true;     // active and on the screen, if perhaps covered or disabled
};

struct ScreenView {
    double playedSeconds = 0.0;
    double cash = 0.0;
    double diamonds = 0.0;
    double Wallet(Currency currency) const { return currency == Currency::Diamond ? diamonds : cash; }
    std::optional<double> coinStore; // shown on the collect button
    double cashPerSecond = 0.0;      // the bot's own measure over the last minute
    std::vector<std::string> openWindows;
    std::vector<Offer> offers;
    std::optional<glm::vec2> finger; // the tutorial's finger, where it points (screen pixels, y up)
    std::optional<glm::vec2> arrow;  // the arrow to a gold tree, where it shows (screen pixels, y up)
    glm::vec2 screenCentre{0.0f};
    bool IsOpen(const std::string& window) const;
    const Offer* Find(const std::string& id) const;
};

// The bot's decision: a node to tap, or a point (the finger), or nothing this time.
struct Choice {
    Act act = Act::Wait;
    std::string id;
    std::string path;
    std::optional<glm::vec2> point;
    float steer = 0.0f; // for Steer: -1 left, 1 right
    double price = 0.0;
    Currency currency = Currency::Cash;
    std::string reason;
};

} // namespace bot
