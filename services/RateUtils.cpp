/*
 * Holds one rating card and a prompt count for the whole process; closing the card leaves its
 * label and the count alone.
 */
#include "services/RateUtils.h"

#include "engine/core/Log.h"

namespace {

RateCard s_card;
int s_showCount = 0;

} // namespace

void RateUtils::ShowRate() {
    engine::Log::Info(std::string(NATIVE_CLASS) + "." + NATIVE_METHOD +
                      " (simulated: a card stands for the store)");
    s_card.visible = true;
    s_card.label = CARD_LABEL;
    // Counts calls, including those made while the card is already open.
    ++s_showCount;
}

const RateCard& RateUtils::Card() {
    return s_card;
}

void RateUtils::CloseCard() {
    s_card.visible = false;
}

int RateUtils::ShowCount() {
    return s_showCount;
}

void RateUtils::Reset() {
    s_card = RateCard{};
    s_showCount = 0;
}
