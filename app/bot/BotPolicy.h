#pragma once
// The bot's taste: what it taps next given what it sees and what it remembers of windows it has
// looked into. Every threshold is here, so playing style is changed in one place.

#include "app/bot/BotScreen.h"

#include <map>
#include <string>
#include <vector>

namespace bot {

// A window the bot looks into from time to time, and how it gets there and back.
struct Page {
    std::string window;
    std::string opener; // a node of the HUD (or the scene) that opens it
    std::string closer; // its close button; empty: the back key
    double revisitSeconds = 20.0;
    // A node that must be shown for a visit (a badge saying something waits); empty: any time.
    std::string when;
    bool forAds = false; // all it offers is watched for an ad: not visited at an ad rate of 0
    // A panel over the main screen that hides other openers while it shows: closed when one is wanted.
    bool covers = false;
};

struct PolicyConfig {
    double adRate = 0.0;
    // Collect when the store holds this share of the cash, or when collecting pays for a step.
    double collectShareOfCash = 0.25;
    double collectEverySeconds = 30.0;
    // A step's estimated gain is worth its price within this many seconds, or it waits.
    double maxPaybackSeconds = 3600.0;
    // Steering towards a gold tree: a turn at most this often, none while it is nearly ahead.
    double steerEverySeconds = 3.0;
    // Taps on a tutorial finger that does not move before it is left be for a while.
    int fingerTries = 3;
    double fingerRestSeconds = 15.0;
    // An ad that brings a message within this long is not offered again for the rest time.
    double adAnswerSeconds = 2.0;
    double adRestSeconds = 300.0;
    // A purchase the game refuses with a message (a condition the price does not show) rests too.
    double refusedRestSeconds = 60.0;
    float aheadPixels = 60.0f;
    // Saving up: a step that pays back this many times better than the best one in reach is waited
    // for, when the income brings it within reach in this many seconds.
    double saveForReturnTimes = 1.5;
    double saveWithinSeconds = 60;
    // The next factory is bought as soon as its price is in the cash once this many machines work.
    int nextFactoryAtMachines = 10;
    // After buying it the view slides over to the new factory: the bot waits, then looks afresh.
    double factoryMoveSeconds = 2.0;
    std::vector<Page> pages;
};

struct Remembered {
    Offer offer;
    double seenAt = 0.0;
};

class BotPolicy {
public:
    explicit BotPolicy(PolicyConfig config) : m_config(std::move(config)) {}

    // `adRoll` is a uniform draw in [0, 1) used when an ad is offered.
    Choice Decide(const ScreenView& view, double adRoll);

    // What it remembers, by offer id (prices of windows not open now).
    const std::map<std::string, Remembered>& Memory() const { return m_memory; }
    // True while some step is affordable (seen or remembered).
    bool AnyAffordable(const ScreenView& view) const;
    // Tells the policy a tap on this offer went through; its remembered price is stale now.
    void Tapped(const Choice& choice, double playedSeconds);

    const PolicyConfig& Config() const { return m_config; }

private:
    void Remember(const ScreenView& view);
    const Page* PageOf(const std::string& window) const;
    Choice Tap(const Offer& offer, std::string reason) const;
    Choice Navigate(const ScreenView& view, const std::string& window, std::string reason) const;
    const Remembered* BestBuy(const ScreenView& view) const;
    const Remembered* SavingFor(const ScreenView& view, const Remembered* best) const;
    bool Resting(const std::string& id, double playedSeconds) const;
    const Remembered* NextFactory(const ScreenView& view) const;

    PolicyConfig m_config;
    std::map<std::string, Remembered> m_memory;
    std::map<std::string, double> m_pageSeen;
    double m_lastCollect = -1e9;
    double m_lastSteer = -1e9;
    double m_movingUntil = -1e9;         // the view moves to a new factory until then
    std::optional<glm::vec2> m_fingerAt; // where the finger was at the last look
    int m_fingerTaps = 0;                // taps on it there
    double m_fingerRestUntil = -1e9;
    std::string m_lastAd; // the ad or purchase tapped last, until its answer is seen
    double m_lastAdAt = 0.0;
    bool m_lastWasBuy = false;
    std::map<std::string, double> m_adRests; // by ad or offer id: played time it may be tapped again
};

} // namespace bot
