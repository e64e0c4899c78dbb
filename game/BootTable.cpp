/*
 * Holds the start-up calls as one constant array and offers three ways to run it: whole, by chosen
 * managers, or up to a given one. Each way walks the array from the front, so callers choose which
 * rows run but never their order. The whole run goes through a wrapper that logs failures, while
 * the two partial runs check their names first and let exceptions out. Nothing records which rows
 * have run, so a second call runs them again.
 */
#include "game/BootTable.h"

#include "core/BattleMgr.h"
#include "core/LanguageMgr.h"
#include "core/ObjectPool.h"
#include "core/SettingsMgr.h"
#include "core/TimeMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionMgr.h"
#include "meta/RateMgr.h"
#include "meta/ShopMgr.h"
#include "meta/SpinMgr.h"
#include "meta/TipMgr.h"
#include "meta/TutorialMgr.h"
#include "services/MyAdManager.h"
#include "services/MyIAPManager.h"
#include "services/NoAdsMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Why this order: the wallet, research, CEOs and achievements exist before the factory models read
// their multipliers; FactoryMgr registers for OfflineTimeGain before the switch to Main settles
// the time away. A new manager joins with one row at its place.
constexpr BootStep STEPS[] = {
    {"LanguageMgr", "Init", [] { LanguageMgr::Instance().Init(); }},
    {"SettingsMgr", "Init", [] { SettingsMgr::Instance().Init(); }},
    {"ObjectPool", "Init", [] { ObjectPool::Instance().Init(); }},
    {"TimeMgr", "Init", [] { TimeMgr::Instance().Init(); }},
    {"ResetWorldMgr", "Init", [] { ResetWorldMgr::Instance().Init(); }},
    {"BattleMgr", "Init", [] { BattleMgr::Instance().Init(); }},
    {"CurrencyMgr", "Init", [] { CurrencyMgr::Instance().Init(); }},
    {"MissionMgr", "InitList", [] { MissionMgr::Instance().InitList(); }},
    {"MissionMgr", "InitMsg", [] { MissionMgr::Instance().InitMsg(); }},
    {"CEOMgr", "Init", [] { CEOMgr::Instance().Init(); }},
    {"UpgradeMgr", "Init", [] { UpgradeMgr::Instance().Init(); }},
    {"AchievementMgr", "Init", [] { AchievementMgr::Instance().Init(); }},
    {"BoostMgr", "Init", [] { BoostMgr::Instance().Init(); }},
    {"SpinMgr", "Init", [] { SpinMgr::Instance().Init(); }},
    {"OfflineMgr", "Init", [] { OfflineMgr::Instance().Init(); }},
    {"FactoryMgr", "Init", [] { FactoryMgr::Instance().Init(); }},
    {"RateMgr", "Init", [] { RateMgr::Instance().Init(); }},
    {"TipMgr", "Init", [] { TipMgr::Instance().Init(); }},
    {"NoAdsMgr", "Init", [] { NoAdsMgr::Instance().Init(); }},
    {"MyAdManager", "Init", [] { MyAdManager::Instance().Init(); }},
    {"MyIAPManager", "InitData", [] { MyIAPManager::Instance().InitData(); }},
    {"ShopMgr", "Init", [] { ShopMgr::Instance().Init(); }},
    {"TutorialMgr", "Init", [] { TutorialMgr::Instance().Init(); }},
};

// Turns a std::exception from a row into a log line such as "boot: ShopMgr.Init failed: ..." and
// returns normally, which lets RunAll move on to the next row.
void RunLogged(const BootStep& step) {
    try {
        step.run();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("boot: ") + std::string(step.manager) + "." + std::string(step.call) +
                           " failed: " + e.what());
    }
}

// Guards the partial runs: a misspelt name throws here instead of silently selecting no rows.
void RequireKnown(std::string_view manager) {
    if (!BootTable::Contains(manager))
        throw std::invalid_argument("boot table has no manager " + std::string(manager));
}

} // namespace

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const BootStep> BootTable::Steps() {
    return STEPS;
}

// The match is exact and case-sensitive, against the manager's name and not its call.
bool BootTable::Contains(std::string_view manager) {
    return std::any_of(std::begin(STEPS), std::end(STEPS),
                       [manager](const BootStep& step) { return step.manager == manager; });
}

void BootTable::RunAll() {
    for (const BootStep& step : STEPS)
        RunLogged(step);
}

void BootTable::RunOnly(std::initializer_list<std::string_view> managers) {
    // All names are checked before the first row runs, so one unknown name leaves nothing started.
    for (std::string_view manager : managers)
        RequireKnown(manager);
    // Looping over the table, not the request, keeps boot order and runs a row once even if its
    // manager is named twice. MissionMgr has two rows, and naming it runs both. An empty list runs
    // nothing.
    for (const BootStep& step : STEPS)
        if (std::find(managers.begin(), managers.end(), step.manager) != managers.end())
            step.run();
}

void BootTable::RunUpTo(std::string_view manager) {
    RequireKnown(manager);
    // A placeholder only: RequireKnown has passed, so the loop below is sure to find a match.
    const BootStep* last = std::begin(STEPS);
    // There is no early exit, so the last matching row wins: for "MissionMgr" that is InitMsg, the
    // ninth row, and nine rows run.
    for (const BootStep& step : STEPS)
        if (step.manager == manager)
            last = &step;
    for (const BootStep* step = std::begin(STEPS); step <= last; ++step)
        step->run();
}
