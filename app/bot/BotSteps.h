#pragma once
// Where the bot looks: every offer, claim, opener and window it knows, by node path. New windows
// are taught to the bot by adding rows here; a row whose window is not open (or does not exist in
// this build) is simply not seen.

#include "app/bot/BotPolicy.h"

#include <vector>

namespace bot {

// How a step's gain is estimated from what its window shows.
enum class Gain {
    None,
    MachineLevel, // income shown over the level shown, times the levels the button buys
    Percent,      // the percentage in the row's text (`gainText`), of the whole cash rate
    Floor,        // a new floor or factory: a share of the cash rate
    Platform,     // platform or harvester: a smaller share
};

struct OfferStep {
    const char* id; // prefix of the offer's id; rows add their shown name
    Act kind;
    const char* window; // type name of the window it lives in
    const char* list;   // from the window's root: a node whose children are rows; empty: one offer
    const char* tap;    // from the row (or the window's root); empty: the row itself
    const char* price;  // text with the price, from the row; empty: free
    const char* name;   // text naming the row (for its id), from the row; empty: none
    Gain gain = Gain::None;
    Currency currency = Currency::Cash;
    const char* unless = "";   // from the row: a cover that, when shown, makes the button inert
    const char* gainText = ""; // from the row: the text the gain rule reads (what the step gives)
    const char* gainNow = "";  // from the row: what it gives now, when shown
};

// The rows' paths for the windows' texts the gain rules read.
struct GainPaths {
    const char* income;
    const char* level;
    const char* count;
    const char* desc;
};

const std::vector<OfferStep>& OfferSteps();
const std::vector<Page>& Pages();
const GainPaths& MachineGainPaths();

// The HUD's texts and nodes.
inline constexpr const char* CASH_TEXT = "TopDataWindow/Root/BG/Gold/Text";
inline constexpr const char* COIN_STORE_TEXT = "MainWindow/Root/Bottom/BtnCollect/txtGold";
// The tutorial's finger: in the tips layer, above every window it points into (or, where the
// main screen could not move it there, in the main screen).
inline constexpr const char* FINGERS[] = {"UIRoot/TipsPanel/Finger", "MainWindow/Root/Finger"};
inline constexpr const char* GOLD_TREE_ARROW = "MainWindow/Root/Center/Arrow";
// What the tutorial's finger may point at in the scene: the machine slots and the platform's deck.
inline constexpr const char* FINGER_SCENE_TARGETS[] = {"Factory_*/Platform/Platform_*/machine/*",
                                                       "Factory_*/Platform/Platform_*/CarBody_2"};
// A working machine on the platform: its slot shows the machine, not the lock.
inline constexpr const char* BUILT_MACHINES = "Factory_*/Platform/Platform_*/machine/*/Root";
inline constexpr const char* DIAMOND_TEXT = "TopDataWindow/Root/BG/Diamond/Text";

} // namespace bot
