/*
 * Holds the fixed list of table loads and the operations that walk it. Init runs the loads as a
 * coroutine, waiting for each before starting the next, and ClearTables empties the same tables.
 * Two helpers give the reason a table came out empty and the path of its file.
 */
#include "config/RefDataMgr.h"

#include "config/CellText.h"
#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefFloor.h"
#include "config/RefLanguage.h"
#include "config/RefMap.h"
#include "config/RefMission.h"
#include "config/RefProduct.h"
#include "config/RefShop.h"
#include "config/RefSpin.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefUnits.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "core/CoDelegator.h"
#include "engine/platform/Paths.h"

namespace {

// Shop offers, missions, the wheel, achievements and tips add to play; the rest make it.
constexpr bool REQUIRED = true;
constexpr bool OPTIONAL = false;

// A record kind without an entry here is neither loaded by Init nor emptied by ClearTables.
const RefTableLoad TABLES[] = {
    RefTableLoadOf<RefFloor>(REQUIRED),       RefTableLoadOf<RefProduct>(REQUIRED),
    RefTableLoadOf<RefUnits>(REQUIRED),       RefTableLoadOf<RefWorld>(REQUIRED),
    RefTableLoadOf<RefMap>(REQUIRED),         RefTableLoadOf<RefCEO>(REQUIRED),
    RefTableLoadOf<RefCEOSkill>(REQUIRED),    RefTableLoadOf<RefBoost>(REQUIRED),
    RefTableLoadOf<RefShop>(OPTIONAL),        RefTableLoadOf<RefMission>(OPTIONAL),
    RefTableLoadOf<RefSpin>(OPTIONAL),        RefTableLoadOf<RefUpgrade>(REQUIRED),
    RefTableLoadOf<RefAchievement>(OPTIONAL), RefTableLoadOf<RefTipGift>(OPTIONAL),
    RefTableLoadOf<RefTipGuide>(OPTIONAL),    RefTableLoadOf<RefLanguage>(REQUIRED),
};

} // namespace

// The order matters: null is ruled out before the text is touched, and the last reason is what
// remains, so it is accurate only for a table already known to have no rows.
std::string RefTableEmptyReason(const TextAsset* asset) {
    if (!asset)
        return "is missing";
    if (asset->text.find('\0') != std::string::npos)
        return "is not a text table (it holds binary data)";
    if (CellText::Trim(asset->text).empty())
        return "is empty";
    return "has no rows (a title line, a header line of column names, then one line per row)";
}

// Spells out the folder and extension that Load_RefData takes from its constants, so a change
// there has to be repeated here.
std::string RefTablePath(std::string_view asset) {
    return (engine::Paths::AssetsDir() / "refdata" / (std::string(asset) + ".txt")).string();
}

std::span<const RefTableLoad> RefDataMgr::Tables() {
    return TABLES;
}

void RefDataMgr::ClearTables() {
    for (const RefTableLoad& table : TABLES)
        table.clear();
    pendings = 0;
    RefLanguage::ResetLang();
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    ClearProblems();
    // `table` refers into the static list, so it stays valid while the coroutine is suspended. For
    // the asset "boost" the coroutine is named "LoadTable_boost".
    for (const RefTableLoad& table : TABLES)
        co_await CoDelegator::Coroutine(Co_LoadGeneric(table), "LoadTable_" + std::string(table.asset));
    engine::Log::Info("RefDataMgr Init End!!!");
}
