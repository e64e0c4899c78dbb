#include "app/bot/BotPolicy.h"

#include <cmath>
#include <limits>

namespace bot {

const char* ActName(Act act) {
    switch (act) {
    case Act::Claim:
        return "claim";
    case Act::Ad:
        return "ad";
    case Act::Tutorial:
        return "tutorial";
    case Act::Bonus:
        return "bonus";
    case Act::Collect:
        return "collect";
    case Act::Buy:
        return "buy";
    case Act::Open:
        return "open";
    case Act::Close:
        return "close";
    case Act::Steer:
        return "steer";
    case Act::Wait:
        return "wait";
    }
    return "?";
}

bool ScreenView::IsOpen(const std::string& window) const {
    for (const std::string& open : openWindows)
        if (open == window)
            return true;
    return false;
}

const Offer* ScreenView::Find(const std::string& id) const {
    for (const Offer& offer : offers)
        if (offer.id == id)
            return &offer;
    return nullptr;
}

namespace {

// Diamonds buy nothing the cash does, so a diamond step the bot can pay is taken before any cash step.
constexpr double DIAMOND_FIRST = 1e12;

// Cash per second gained for each unit spent; free steps come first.
double Return(const Offer& offer) {
    if (offer.price <= 0.0)
        return std::numeric_limits<double>::infinity();
    return offer.gain / offer.price * (offer.currency == Currency::Diamond ? DIAMOND_FIRST : 1.0);
}

const Offer* FirstTappable(const ScreenView& view, Act kind) {
    for (const Offer& offer : view.offers)
        if (offer.kind == kind && offer.tappable)
            return &offer;
    return nullptr;
}

} // namespace

void BotPolicy::Remember(const ScreenView& view) {
    for (const Page& page : m_config.pages)
        if (view.IsOpen(page.window)) {
            m_pageSeen[page.window] = view.playedSeconds;
            // Rows gone from an open window are bought out.
            for (auto it = m_memory.begin(); it != m_memory.end();)
                it = it->second.offer.window == page.window && !view.Find(it->first) ? m_memory.erase(it)
                                                                                     : std::next(it);
        }
    for (const Offer& offer : view.offers)
        // Rows scrolled out of sight cannot be reached without a scroll: only what a finger could tap.
        if (offer.kind == Act::Buy && offer.tappable)
            m_memory[offer.id] = Remembered{offer, view.playedSeconds};
}

const Page* BotPolicy::PageOf(const std::string& window) const {
    for (const Page& page : m_config.pages)
        if (page.window == window)
            return &page;
    return nullptr;
}

Choice BotPolicy::Tap(const Offer& offer, std::string reason) const {
    Choice choice;
    choice.act = offer.kind;
    choice.id = offer.id;
    choice.path = offer.path;
    choice.price = offer.price;
    choice.currency = offer.currency;
    choice.nextFactory = offer.nextFactory;
    choice.reason = std::move(reason);
    return choice;
}

const Remembered* BotPolicy::BestBuy(const ScreenView& view) const {
    const Remembered* best = nullptr;
    for (const auto& [id, remembered] : m_memory) {
        const Offer& offer = remembered.offer;
        if (offer.nextFactory || offer.price > view.Wallet(offer.currency) ||
            (offer.gain <= 0.0 && offer.price > 0.0) || Resting(id, view.playedSeconds))
            continue;
        // Nothing earning (a world reset, a new factory's empty deck): every step starts the income
        // again, so none is held back for paying back slowly.
        if (offer.currency == Currency::Cash && offer.price > 0.0 && view.cashPerSecond > 1.0 &&
            offer.price / offer.gain > m_config.maxPaybackSeconds)
            continue;
        if (!best || Return(offer) > Return(best->offer)) // map order breaks ties the same way each run
            best = &remembered;
    }
    // A much better step soon in reach is saved for instead.
    if (best && SavingFor(view, best))
        return nullptr;
    return best;
}

bool BotPolicy::Resting(const std::string& id, double playedSeconds) const {
    const auto rest = m_adRests.find(id);
    return rest != m_adRests.end() && playedSeconds < rest->second;
}

const Remembered* BotPolicy::SavingFor(const ScreenView& view, const Remembered* best) const {
    if (view.cashPerSecond <= 0.0 || best->offer.currency != Currency::Cash)
        return nullptr;
    const double within = view.cash + view.coinStore.value_or(0.0) + view.cashPerSecond * m_config.saveWithinSeconds;
    const Remembered* goal = nullptr;
    for (const auto& [id, remembered] : m_memory) {
        const Offer& offer = remembered.offer;
        if (offer.nextFactory || offer.currency != Currency::Cash || offer.gain <= 0.0 ||
            offer.price <= view.cash || offer.price > within ||
            offer.price / offer.gain > m_config.maxPaybackSeconds || Resting(id, view.playedSeconds))
            continue;
        if (Return(offer) >= m_config.saveForReturnTimes * Return(best->offer) &&
            (!goal || Return(offer) > Return(goal->offer)))
            goal = &remembered;
    }
    return goal;
}

const Remembered* BotPolicy::NextFactory(const ScreenView& view) const {
    if (view.machinesBuilt < m_config.nextFactoryAtMachines)
        return nullptr;
    for (const auto& [id, remembered] : m_memory)
        if (remembered.offer.nextFactory)
            return &remembered;
    return nullptr;
}

bool BotPolicy::AnyAffordable(const ScreenView& view) const {
    for (const auto& [id, remembered] : m_memory)
        if (remembered.offer.price <= view.Wallet(remembered.offer.currency))
            return true;
    return false;
}

void BotPolicy::Tapped(const Choice& choice, double playedSeconds) {
    if (choice.act == Act::Collect)
        m_lastCollect = playedSeconds;
    if (choice.act == Act::Steer)
        m_lastSteer = playedSeconds;
    if (choice.act == Act::Ad || choice.act == Act::Buy) {
        m_lastAd = choice.id;
        m_lastAdAt = playedSeconds;
        m_lastWasBuy = choice.act == Act::Buy;
    }
    if (choice.act == Act::Buy)
        m_memory.erase(choice.id);
    // A new factory: what was remembered of the old one's windows is no step there.
    if (choice.act == Act::Buy && choice.nextFactory) {
        m_memory.clear();
        m_pageSeen.clear();
        m_movingUntil = playedSeconds + m_config.factoryMoveSeconds;
    }
    // An opener that opens nothing (a window this build lacks) is tried again only at the next visit.
    if (choice.act == Act::Open && choice.id.rfind("open:", 0) == 0)
        m_pageSeen[choice.id.substr(5)] = playedSeconds;
}

Choice BotPolicy::Navigate(const ScreenView& view, const std::string& window, std::string reason) const {
    Choice wait;
    wait.reason = "cannot reach " + window;
    const Offer* opener = view.Find("open:" + window);
    // A panel that covers the main screen's buttons is closed first: the opener may lie under it.
    for (const Page& page : m_config.pages)
        if (page.covers && page.window != window && view.IsOpen(page.window))
            if (const Offer* close = view.Find("close:" + page.window); opener && close && close->tappable)
                return Tap(*close, "close " + page.window + " on the way to " + window);
    // Opened from another window only, or its opener hidden for now (the HUD during the tutorial):
    // closing what is open would not bring it nearer.
    if (!opener || !opener->shown)
        return wait;
    // Another window in the way is closed first.
    for (const Offer& offer : view.offers)
        if (offer.kind == Act::Close && offer.tappable && offer.window != window)
            return Tap(offer, "close " + offer.window + " on the way to " + window);
    if (opener->tappable)
        return Tap(*opener, std::move(reason));
    // A scene opener under the screen's panels: the camera still looks where the last machine's
    // window took it. Holding a finger still brings the view back over the platform, as a player
    // does before driving.
    const bool bare = view.openWindows.size() <= 2;
    if (bare && opener->path.rfind("Factory_", 0) == 0 &&
        view.playedSeconds - m_lastSteer >= m_config.steerEverySeconds) {
        Choice hold;
        hold.act = Act::Steer;
        hold.id = "recentre";
        hold.point = view.screenCentre;
        hold.steer = 0.0f;
        hold.reason = "hold still to bring the view back for " + window;
        return hold;
    }
    return wait;
}

Choice BotPolicy::Decide(const ScreenView& view, double adRoll) {
    // The card sliding out and the platform changing: a tap now (the arrow back) would undo the move.
    if (view.playedSeconds < m_movingUntil) {
        Choice wait;
        wait.reason = "the view moves to the new factory";
        return wait;
    }
    Remember(view);

    // What stands in the way is cleared first: an ad when the dice say so, else the free claim.
    // An ad answered by a message (none to show, the day's count used up) gave nothing: it rests.
    if (!m_lastAd.empty() && view.Find("tip-close") &&
        view.playedSeconds - m_lastAdAt <= m_config.adAnswerSeconds) {
        m_adRests[m_lastAd] =
            view.playedSeconds + (m_lastWasBuy ? m_config.refusedRestSeconds : m_config.adRestSeconds);
        m_lastAd.clear();
    }
    for (const Offer& ad : view.offers) {
        if (ad.kind != Act::Ad || !ad.tappable)
            continue;
        if (const auto rest = m_adRests.find(ad.id);
            rest != m_adRests.end() && view.playedSeconds < rest->second)
            continue;
        if (adRoll < m_config.adRate)
            return Tap(ad, "watch the ad");
        break; // one roll for the first ad on offer
    }
    if (const Offer* claim = FirstTappable(view, Act::Claim))
        return Tap(*claim, "claim");
    // A gold tree off to one side: hold and drag the platform round (the tutorial's last step too,
    // whose finger only says "press").
    // Only from the bare main screen: over a window the press would land on the window.
    const bool bare = view.openWindows.size() <= 2;
    if (view.arrow && bare && view.playedSeconds - m_lastSteer >= m_config.steerEverySeconds) {
        const float side = view.arrow->x - view.screenCentre.x;
        if (std::abs(side) > m_config.aheadPixels || view.finger) {
            Choice choice;
            choice.act = Act::Steer;
            choice.id = "steer";
            choice.point = view.screenCentre;
            choice.steer = side < 0.0f ? -1.0f : 1.0f;
            choice.reason = "steer to the gold tree";
            return choice;
        }
    }
    // A finger that stays where it is after a few taps points at nothing a tap moves on: for a
    // while the bot plays as it would without it (a player would try the thing next to it too).
    if (view.finger) {
        if (!m_fingerAt || glm::distance(*m_fingerAt, *view.finger) > 1.0f) {
            m_fingerAt = view.finger;
            m_fingerTaps = 0;
        } else if (m_fingerTaps >= m_config.fingerTries) {
            m_fingerTaps = 0;
            m_fingerRestUntil = view.playedSeconds + m_config.fingerRestSeconds;
        }
    }
    if (view.finger && view.playedSeconds >= m_fingerRestUntil) {
        ++m_fingerTaps;
        Choice choice;
        choice.act = Act::Tutorial;
        choice.id = "finger";
        choice.point = view.finger;
        choice.reason = "follow the tutorial";
        return choice;
    }
    // Every claim of the flying bonus is a rewarded ad: a bot that watches none lets it fly by.
    if (const Offer* bonus = FirstTappable(view, Act::Bonus); bonus && m_config.adRate > 0.0)
        return Tap(*bonus, "catch the flying bonus");

    // The factory complete, the next one comes before any step in this one: saved up for, the coin
    // store collected towards it, and bought from its card once the cash holds its price.
    const Remembered* next = NextFactory(view);
    if (next && next->offer.price <= view.cash) {
        const Offer* shown = view.Find(next->offer.id);
        if (shown && shown->tappable)
            return Tap(*shown, "buy the next factory");
        if (!view.IsOpen(next->offer.window)) {
            Choice choice = Navigate(view, next->offer.window, "go and buy the next factory");
            if (choice.act != Act::Wait)
                return choice;
        }
    }
    const Offer* collect = FirstTappable(view, Act::Collect);
    if (next && collect && view.coinStore && next->offer.price > view.cash &&
        next->offer.price <= view.cash + *view.coinStore)
        return Tap(*collect, "collect towards the next factory");

    const Remembered* best = BestBuy(view);
    if (collect && view.coinStore && *view.coinStore > 0.0) {
        const double store = *view.coinStore;
        bool worth = store >= m_config.collectShareOfCash * view.cash ||
                     view.playedSeconds - m_lastCollect >= m_config.collectEverySeconds;
        // Or the store pays for a better step than the cash alone does.
        for (const auto& [id, remembered] : m_memory) {
            const Offer& offer = remembered.offer;
            if (offer.currency == Currency::Cash && offer.price > view.cash &&
                offer.price <= view.cash + store && (!best || Return(offer) > Return(best->offer)))
                worth = true;
        }
        if (worth)
            return Tap(*collect, "collect the coin store");
    }

    if (best) {
        const Offer* shown = view.Find(best->offer.id);
        if (shown && shown->tappable)
            return Tap(*shown, "best return per cash");
        if (!view.IsOpen(best->offer.window))
            return Navigate(view, best->offer.window, "go and buy " + best->offer.id);
    }

    for (const Page& page : m_config.pages) {
        const auto seen = m_pageSeen.find(page.window);
        const double last = seen == m_pageSeen.end() ? -1e9 : seen->second;
        if ((!page.when.empty() && !view.Find("when:" + page.window)) ||
            (page.forAds && m_config.adRate <= 0.0))
            continue;
        if (!view.IsOpen(page.window) && view.playedSeconds - last >= page.revisitSeconds) {
            Choice choice = Navigate(view, page.window, "look into " + page.window);
            if (choice.act != Act::Wait)
                return choice;
        }
    }
    // Nothing to do in a window: back to the factory.
    for (const Offer& offer : view.offers)
        if (offer.kind == Act::Close && offer.tappable)
            return Tap(offer, "nothing to buy in " + offer.window);
    Choice wait;
    wait.reason = "nothing worth doing";
    return wait;
}

} // namespace bot
