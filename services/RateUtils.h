#pragma once
// The store's rating prompt. A phone build calls the static "ShowRate" of the native class
// "com.aar.rate.RateUtils" and relies on no result. The desktop stand-in shows a card labelled as
// a simulation instead (its state is here for the windows to draw) and logs the call; it closes
// when the player dismisses it. Nothing is saved.

#include <string>

struct RateCard {
    bool visible = false;
    std::string label; // "Rate this game (simulated store page)"
};

class RateUtils {
public:
    static constexpr const char* NATIVE_CLASS = "com.aar.rate.RateUtils";
    static constexpr const char* NATIVE_METHOD = "ShowRate";
    static constexpr const char* CARD_LABEL = "Rate this game (simulated store page)";

    static void ShowRate();
    static const RateCard& Card();
    static void CloseCard();
    // Prompts shown in this process (the stand-in's record for tests and tools).
    static int ShowCount();
    // No card and no prompt shown, as in a fresh process (a test process between tests).
    static void Reset();
};
