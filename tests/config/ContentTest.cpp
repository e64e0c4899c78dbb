// The shipped tables: they load cleanly and hold every data requirement the game relies on.

#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefDataMgr.h"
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
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The record, or (after a failure) an empty one, so a missing row fails the test instead of crashing it.
template <class T> const T& Must(const T* record) {
    // One default record per type, static so that the returned reference stays valid after the
    // call. The failure does not end the test, so the caller's comparison still runs, on default
    // values.
    static const T none{};
    if (!record) {
        ADD_FAILURE() << "record missing";
        return none;
    }
    return *record;
}

constexpr int FIRST_WORLD = 100;
constexpr int LAST_FACTORY = 30;
// With 30 factories this makes 300 floors in total, the upper limit for missions that count floors
// in any factory.
constexpr int FLOORS_PER_FACTORY = 10;
constexpr int MAX_FLOOR_LEVEL = 25;
constexpr int MAX_CEO_LEVEL = 5;

// The tables live in static cache maps, and SetUp runs the loading again before each test.
// Messages above the Info level are collected but not judged here: only the first test reports
// them, so one bad row does not fail every test for the same reason.
class ShippedTables : public testing::Test {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        // The assets directory has to be set before Init reads the tables, and the capture has to
        // be open before Init logs anything.
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        LogCapture log;
        // The captured lines are read right after this call, so the loading has to be finished
        // when it returns.
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "Init");
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info)
                m_problems.push_back(line.text);
    }

    engine::Engine m_engine;
    std::vector<std::string> m_problems;
};

// Collects the numbered placeholders as a set, so neither order nor repetition matters: "{1} of
// {0}" and "{0}: {1}, {1}" both give {0} and {1}. Braces around anything but digits are ignored.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    static const std::regex pattern(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

TEST_F(ShippedTables, LoadWithoutAnyErrorOrWarning) {
    for (const std::string& problem : m_problems)
        ADD_FAILURE() << problem;
    // Most of the other tests loop over the rows and would pass without checking anything if a
    // table were empty, so each table is required to hold rows here.
    EXPECT_FALSE(RefFloor::cacheMap.Empty());
    EXPECT_FALSE(RefProduct::cacheMap.Empty());
    EXPECT_FALSE(RefUnits::cacheMap.Empty());
    EXPECT_FALSE(RefWorld::cacheMap.Empty());
    EXPECT_FALSE(RefMap::cacheMap.Empty());
    EXPECT_FALSE(RefCEO::cacheMap.Empty());
    EXPECT_FALSE(RefCEOSkill::cacheMap.Empty());
    EXPECT_FALSE(RefBoost::cacheMap.Empty());
    EXPECT_FALSE(RefShop::cacheMap.Empty());
    EXPECT_FALSE(RefMission::cacheMap.Empty());
    EXPECT_FALSE(RefSpin::cacheMap.Empty());
    EXPECT_FALSE(RefUpgrade::cacheMap.Empty());
    EXPECT_FALSE(RefAchievement::cacheMap.Empty());
    EXPECT_FALSE(RefTipGift::cacheMap.Empty());
    EXPECT_FALSE(RefTipGuide::cacheMap.Empty());
    EXPECT_FALSE(RefLanguage::cacheMap.Empty());
}

TEST_F(ShippedTables, WorldsAreConsecutiveFrom100AndCoverFactories1To30) {
    // The two counters chain the rows together: if a world ends at factory 6, the next must start
    // at 7, so a gap fails as well as an overlap. This relies on the map handing out its rows in
    // key order.
    int expectedKey = FIRST_WORLD;
    int nextFactory = 1;
    for (const RefWorld& world : RefWorld::cacheMap) {
        EXPECT_EQ(world.Index, expectedKey++);
        EXPECT_EQ(world.WorldID, world.Index) << "world ids are the world keys";
        EXPECT_EQ(world.StartFactory, nextFactory) << "world " << world.Index;
        EXPECT_GE(world.EndFactory, world.StartFactory) << "world " << world.Index;
        EXPECT_FALSE(world.WorldName.empty());
        nextFactory = world.EndFactory + 1;
    }
    EXPECT_EQ(nextFactory - 1, LAST_FACTORY) << "the last world must end at factory 30";
    // A save beyond world 104 is treated as finished by the world reset.
    EXPECT_EQ(RefWorld::cacheMap.Entries().back().first, 104);
}

TEST_F(ShippedTables, EveryFactoryHasAMapAndTenFloors) {
    for (int factory = 1; factory <= LAST_FACTORY; ++factory) {
        const RefMap* map = RefMap::cacheMap.Find(factory);
        ASSERT_NE(map, nullptr) << "factory " << factory;
        EXPECT_FALSE(map->MapName.empty());
        EXPECT_EQ(map->FactoryType, FactoryType::Wood);
    }
    // The count is fixed before the ids are walked; ten rows numbered without a gap from 1 are
    // exactly floors 1 to 10.
    ASSERT_EQ(RefFloor::cacheMap.Count(), static_cast<size_t>(FLOORS_PER_FACTORY));
    int expected = 1;
    for (const RefFloor& floor : RefFloor::cacheMap) {
        EXPECT_EQ(floor.FloorID, expected++);
        EXPECT_EQ(floor.Factory, 1) << "the factories are built from the rows of factory 1";
        EXPECT_GT(floor.GrindRate, 0);
        EXPECT_GE(floor.UnlockTime, 0.0f);
        EXPECT_EQ(floor.FactoryType, FactoryType::Wood);
        EXPECT_FALSE(floor.MachineName.empty());
        EXPECT_FALSE(floor.Desc.empty());
    }
    // The very first machine is built at once; the platform upgrades start the timers of 4 and 7.
    EXPECT_EQ(Must(RefFloor::cacheMap.Find(1)).UnlockTime, 0.0f);
    EXPECT_GT(Must(RefFloor::cacheMap.Find(4)).UnlockTime, 0.0f);
    EXPECT_GT(Must(RefFloor::cacheMap.Find(7)).UnlockTime, 0.0f);
}

TEST_F(ShippedTables, EveryMachineLevelHasASpeedThatNeverDrops) {
    // Equal speeds on neighbouring levels are allowed, only a drop fails. Since the first
    // comparison is with 0, a separate check is needed to rule out a speed of zero.
    float previous = 0.0f;
    for (int level = 1; level <= MAX_FLOOR_LEVEL; ++level) {
        const RefProduct* product = RefProduct::cacheMap.Find(level);
        ASSERT_NE(product, nullptr) << "level " << level;
        EXPECT_GE(product->Speed, previous) << "level " << level;
        EXPECT_GT(product->Speed, 0.0f);
        previous = product->Speed;
    }
    // The first floor earns within seconds.
    EXPECT_LE(10.0f / Must(RefProduct::cacheMap.Find(1)).Speed, 10.0f);
}

TEST_F(ShippedTables, UnitSuffixesStartAtZeroAndReachTheLargestAmount) {
    std::set<std::string> parts;
    int expected = 0;
    for (const RefUnits& unit : RefUnits::cacheMap) {
        EXPECT_EQ(unit.UnitsID, expected++);
        EXPECT_FALSE(unit.Part.empty());
        // insert reports false in second when the suffix is already in the set, which is how a
        // repeat is noticed.
        EXPECT_TRUE(parts.insert(unit.Part).second) << "suffix " << unit.Part << " repeats";
    }
    // A suffix for n divisions by 1000 needs n below the row count; the largest double needs n = 102.
    const int divisions = static_cast<int>(std::floor(std::log10(DBL_MAX) / 3.0));
    EXPECT_GT(static_cast<int>(RefUnits::cacheMap.Count()), divisions);
    EXPECT_EQ(Must(RefUnits::cacheMap.Find(0)).Part, "K");
}

TEST_F(ShippedTables, CeoSkillsExistAndCoverEveryEffect) {
    std::set<CEOSkillType> covered;
    std::map<CEOSkillType, float> worstAtMaxLevel;
    for (const RefCEO& ceo : RefCEO::cacheMap) {
        EXPECT_GT(ceo.Probability, 0) << ceo.Name;
        EXPECT_GT(ceo.Cost, 0) << ceo.Name;
        EXPECT_FALSE(ceo.Icon.empty());
        // The column is a list of skill keys separated by commas: "3,7" is read as 3 and then 7.
        // An empty column gives no pieces at all, which the count after the loop catches.
        std::stringstream skills(ceo.Skills);
        std::string piece;
        int count = 0;
        while (std::getline(skills, piece, ',')) {
            ++count;
            const auto key = RefBase::ParseValue<int>(piece);
            ASSERT_TRUE(key) << ceo.Name << ": skill \"" << piece << "\" is not a number";
            const RefCEOSkill* skill = RefCEOSkill::cacheMap.Find(*key);
            ASSERT_NE(skill, nullptr) << ceo.Name << ": no skill " << *key;
            covered.insert(skill->CEOSkillType);
            // Adds up the worst case, with every listed skill at level 5 at the same time. Only
            // negative additions count, so a bonus cannot hide a cut. Two skills of -0.05 give
            // -0.5 and a factor of 0.5, which passes; a total of -0.9 leaves 0.1 and fails.
            worstAtMaxLevel[skill->CEOSkillType] += std::min(skill->Add, 0.0f) * MAX_CEO_LEVEL;
        }
        EXPECT_GT(count, 0) << ceo.Name;
    }
    // The set holds distinct kinds, so equal sizes mean that each value of the enum is used by
    // some CEO.
    EXPECT_EQ(covered.size(), EnumTraits<CEOSkillType>::Values().size());
    // The additions are factors 1 + a: cuts must leave prices and times positive.
    for (const auto& [type, total] : worstAtMaxLevel)
        EXPECT_GT(1.0f + total, 0.2f) << EnumName(type);
}

TEST_F(ShippedTables, OneBoostPerKindWithDistinctMultiples) {
    std::map<BoostType, float> firstMultiple;
    for (const RefBoost& boost : RefBoost::cacheMap) {
        EXPECT_GT(boost.Multiple, 1.0f);
        EXPECT_GT(boost.Time, 0);
        EXPECT_FALSE(boost.IconStr.empty());
        // emplace does not replace an existing entry, so the first row of a kind supplies the
        // multiple that is compared below; further rows of that kind only pass the checks above.
        firstMultiple.emplace(boost.BoostType, boost.Multiple);
    }
    EXPECT_EQ(firstMultiple.size(), EnumTraits<BoostType>::Values().size());
    std::set<float> multiples;
    for (const auto& [type, multiple] : firstMultiple)
        EXPECT_TRUE(multiples.insert(multiple).second) << EnumName(type) << " shares its multiple";
}

TEST_F(ShippedTables, ShopOffersArePayableAndPointAtRealBoosts) {
    std::set<ItemType> kinds;
    for (const RefShop& item : RefShop::cacheMap) {
        kinds.insert(item.ItemType);
        EXPECT_EQ(item.UnLockType, UnLockType::Diamond) << "offer " << item.ItemId;
        EXPECT_GT(item.Param, 0);
        EXPECT_FALSE(item.Desc.empty());
        // Value has two meanings: for a boost offer it is the key of a boost row, for other offers
        // it is an amount that must be above zero.
        if (item.ItemType == ItemType::Boost) {
            EXPECT_NE(RefBoost::cacheMap.Find(item.Value), nullptr) << "offer " << item.ItemId;
        } else {
            EXPECT_GT(item.Value, 0) << "offer " << item.ItemId;
        }
    }
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(ShippedTables, MissionsCanAllBeCompleted) {
    std::set<MissionType> kinds;
    for (const RefMission& mission : RefMission::cacheMap) {
        kinds.insert(mission.MissionType);
        EXPECT_GT(mission.RewardValue, 0);
        EXPECT_EQ(mission.RewardType, RewardType::Diamond);
        if (mission.MissionType != MissionType::UnlockFactory) {
            EXPECT_NE(mission.Desc.find("{0}"), std::string::npos) << "mission " << mission.MissionId;
        }
        switch (mission.MissionType) {
        case MissionType::UnlockFactory:
            EXPECT_EQ(mission.Condition, 1) << "the factory count reaches 1 at most";
            break;
        case MissionType::ReachFloor:
            // The factory number is asserted first because the floor range is worked out from it.
            // For factory 3 the condition must lie above 20 and at most at 30, so it names one of
            // that factory's own floors.
            ASSERT_GE(mission.FactorId, 1);
            ASSERT_LE(mission.FactorId, LAST_FACTORY);
            EXPECT_GT(mission.Condition, FLOORS_PER_FACTORY * (mission.FactorId - 1)) << mission.MissionId;
            EXPECT_LE(mission.Condition, FLOORS_PER_FACTORY * mission.FactorId) << mission.MissionId;
            break;
        case MissionType::ReachFloorAny:
            EXPECT_EQ(mission.FactorId, 0);
            EXPECT_GE(mission.Condition, 1);
            EXPECT_LE(mission.Condition, FLOORS_PER_FACTORY * LAST_FACTORY);
            break;
        default:
            ADD_FAILURE() << "mission " << mission.MissionId << " of kind " << EnumName(mission.MissionType)
                          << " reads a counter nothing raises and never completes";
        }
    }
    // Other kinds already fail in the switch, so three kinds here means that each of the three
    // handled ones occurs at least once.
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(ShippedTables, SpinSegmentsPayCashOrDiamonds) {
    std::set<RewardType> kinds;
    for (const RefSpin& spin : RefSpin::cacheMap) {
        kinds.insert(spin.RewardType);
        EXPECT_NE(spin.RewardType, RewardType::Item) << "an Item segment grants nothing";
        EXPECT_GT(spin.Value, 0);
        EXPECT_GT(spin.Probability, 0);
    }
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(ShippedTables, ResearchExistsForEveryWorldAndStaysPriceable) {
    std::map<int, float> researchCostCut; // world -> summed ResearchCost profit at max levels
    std::set<int> worldsWithCommon;
    int epic = 0;
    for (const RefUpgrade& item : RefUpgrade::cacheMap) {
        EXPECT_GT(item.Max, 0);
        EXPECT_GT(item.BaseCost, 0);
        EXPECT_GT(item.GrindRate, 0.0f);
        EXPECT_GT(item.Profit, 0.0f);
        EXPECT_NE(item.ProfitType, ProfitType::FreeCash) << "nothing reads FreeCash";
        EXPECT_NE(item.Desc.find("{0}"), std::string::npos) << item.Name << " does not show its effect";
        if (item.UpgradeType == UpgradeType::Common) {
            // Asserted before the insert, so only ids of real worlds enter the set. That is what
            // lets the size comparison after the loop prove that each world has common research.
            ASSERT_NE(RefWorld::cacheMap.Find(item.WorldID), nullptr) << item.Name << " has no world";
            worldsWithCommon.insert(item.WorldID);
        } else {
            EXPECT_EQ(item.WorldID, 0) << item.Name;
            ++epic;
        }
        // A row with world 0 counts towards every world, the others only towards their own. A
        // general row of 0.01 × 30 and a world's row of 0.02 × 20 add up to 0.7 there, which still
        // leaves a price; a sum of 1 or more would not.
        if (item.ProfitType == ProfitType::ResearchCost)
            for (const RefWorld& world : RefWorld::cacheMap)
                if (item.WorldID == 0 || item.WorldID == world.Index)
                    researchCostCut[world.Index] += item.Profit * static_cast<float>(item.Max);
    }
    EXPECT_EQ(worldsWithCommon.size(), RefWorld::cacheMap.Count());
    EXPECT_GT(epic, 0);
    for (const auto& [world, cut] : researchCostCut)
        EXPECT_LT(cut, 1.0f) << "research in world " << world << " would cost nothing or less";
}

TEST_F(ShippedTables, AchievementsBelongToRealWorldsAndHaveReachableTargets) {
    std::set<int> worlds;
    for (const RefAchievement& achievement : RefAchievement::cacheMap) {
        ASSERT_NE(RefWorld::cacheMap.Find(achievement.WorldID), nullptr) << achievement.Index;
        worlds.insert(achievement.WorldID);
        // The cast cuts off the fraction, so the rounded target is what must reach 1: 3 × 0.5
        // becomes 1 and passes, 1 × 0.5 becomes 0 and fails.
        const int target =
            static_cast<int>(static_cast<float>(achievement.Condition) * achievement.Difficulty);
        EXPECT_GE(target, 1) << achievement.Index;
        EXPECT_GE(achievement.ProductID, 0);
        EXPECT_LE(achievement.ProductID, FLOORS_PER_FACTORY);
        EXPECT_GT(achievement.Profit, 0.0f);
        EXPECT_EQ(achievement.AchievementType, AchievementType::Product);
    }
    EXPECT_EQ(worlds.size(), RefWorld::cacheMap.Count());
}

TEST_F(ShippedTables, TipsOfEveryKind) {
    std::set<TipGiftType> gifts;
    for (const RefTipGift& gift : RefTipGift::cacheMap) {
        gifts.insert(gift.TipGiftType);
        EXPECT_NE(gift.TipGiftType, TipGiftType::None) << "a None gift opens no window and blocks a slot";
        EXPECT_FALSE(gift.Desc.empty());
    }
    EXPECT_TRUE(gifts.count(TipGiftType::Cash));
    EXPECT_TRUE(gifts.count(TipGiftType::GoldProduct));
    std::set<TipGuideType> guides;
    for (const RefTipGuide& guide : RefTipGuide::cacheMap) {
        guides.insert(guide.TipGuideType);
        EXPECT_FALSE(guide.IconStr.empty());
        EXPECT_FALSE(guide.Desc.empty());
        EXPECT_GE(guide.Time, 0.0f);
    }
    EXPECT_EQ(guides.size(), EnumTraits<TipGuideType>::Values().size());
}

// Returns the lines that are neither blank nor start with '#'. A file that cannot be opened gives
// an empty list instead of an error, so the caller has to check the number of keys.
std::vector<std::string> CodeLanguageKeys() {
    std::ifstream in(std::string(FF_SOURCE_DIR) + "/tests/config/LanguageKeys.txt");
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            keys.push_back(line);
    return keys;
}

TEST_F(ShippedTables, EveryTextTheCodeShowsIsTranslated) {
    const std::vector<std::string> keys = CodeLanguageKeys();
    ASSERT_GT(keys.size(), 40u) << "LanguageKeys.txt was not found or is truncated";
    for (const std::string& key : keys)
        EXPECT_TRUE(RefLanguage::cacheMap.Contains(key)) << "no language row for \"" << key << "\"";
}

TEST_F(ShippedTables, EveryTableTextShownToThePlayerIsTranslated) {
    // The texts in the tables serve as keys of the language table. They are gathered first and
    // checked in one loop at the end; a text that occurs twice is simply looked up twice. A new
    // text column shown to the player has to be added here to be covered.
    std::vector<std::string> texts;
    for (const RefFloor& r : RefFloor::cacheMap)
        texts.insert(texts.end(), {r.MachineName, r.Desc});
    for (const RefWorld& r : RefWorld::cacheMap)
        texts.push_back(r.WorldName);
    for (const RefCEO& r : RefCEO::cacheMap)
        texts.insert(texts.end(), {r.Name, r.Desc});
    for (const RefCEOSkill& r : RefCEOSkill::cacheMap)
        texts.push_back(r.Desc);
    for (const RefShop& r : RefShop::cacheMap)
        texts.push_back(r.Desc);
    for (const RefMission& r : RefMission::cacheMap)
        texts.push_back(r.Desc);
    for (const RefUpgrade& r : RefUpgrade::cacheMap)
        texts.insert(texts.end(), {r.Name, r.Desc});
    for (const RefAchievement& r : RefAchievement::cacheMap)
        texts.push_back(r.Desc);
    for (const RefTipGift& r : RefTipGift::cacheMap)
        texts.push_back(r.Desc);
    for (const RefTipGuide& r : RefTipGuide::cacheMap)
        texts.push_back(r.Desc);
    for (const std::string& text : texts)
        EXPECT_TRUE(RefLanguage::cacheMap.Contains(text)) << "no language row for \"" << text << "\"";
}

TEST_F(ShippedTables, EveryTutorialHintIsTranslated) {
    std::ifstream in(std::string(FF_ASSETS_DIR) + "/tutorial/BaseTutorial.json");
    // The last argument turns off exceptions, so a missing or malformed file gives a discarded
    // value. That is not an object, and the assert below stops the test.
    const nlohmann::json tutorial = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(tutorial.is_object() && tutorial.contains("targets")) << "the tutorial data did not load";
    int hints = 0;
    for (const auto& [point, target] : tutorial["targets"].items()) {
        const std::string hint = target.value("hint", std::string());
        EXPECT_FALSE(hint.empty()) << point << " has no hint under the finger";
        if (!hint.empty()) {
            ++hints;
            EXPECT_TRUE(RefLanguage::cacheMap.Contains(hint)) << "no language row for \"" << hint << "\"";
        }
    }
    // Without this an empty list of targets would pass, since the loop would have nothing to
    // check.
    EXPECT_GT(hints, 0);
}

TEST_F(ShippedTables, TranslationsAreCompleteAndKeepTheirPlaceholders) {
    for (const RefLanguage& row : RefLanguage::cacheMap) {
        EXPECT_FALSE(row.CN.empty()) << "\"" << row.Key << "\" has no Chinese text";
        EXPECT_EQ(Placeholders(row.Key), Placeholders(row.CN)) << "\"" << row.Key << "\"";
        // Keys write a line break as a backslash followed by n, as in the lookup below, so a real
        // line break must not appear in one.
        EXPECT_EQ(row.Key.find('\n'), std::string::npos);
    }
    // The language has to be chosen before the lookup, since GetValue is given only the key. The
    // text it returns must no longer contain the two characters backslash and n.
    RefLanguage::CurLang(40);
    EXPECT_EQ(RefLanguage::GetValue("COMPLETE {0} FACTORIES\\nTO ENTER\\nDAIRY FARM!").find("\\n"),
              std::string::npos);
}

} // namespace
