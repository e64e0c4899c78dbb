#include "config/RefDataMgr.h"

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

namespace {

const RefTableLoad TABLES[] = {
    RefTableLoadOf<RefFloor>(),       RefTableLoadOf<RefProduct>(), RefTableLoadOf<RefUnits>(),
    RefTableLoadOf<RefWorld>(),       RefTableLoadOf<RefMap>(),     RefTableLoadOf<RefCEO>(),
    RefTableLoadOf<RefCEOSkill>(),    RefTableLoadOf<RefBoost>(),   RefTableLoadOf<RefShop>(),
    RefTableLoadOf<RefMission>(),     RefTableLoadOf<RefSpin>(),    RefTableLoadOf<RefUpgrade>(),
    RefTableLoadOf<RefAchievement>(), RefTableLoadOf<RefTipGift>(), RefTableLoadOf<RefTipGuide>(),
    RefTableLoadOf<RefLanguage>(),
};

} // namespace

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
    for (const RefTableLoad& table : TABLES)
        co_await CoDelegator::Coroutine(Co_LoadGeneric(table), "LoadTable_" + std::string(table.asset));
    engine::Log::Info("RefDataMgr Init End!!!");
}
