#pragma once
// The enumerations that table cells name. A cell holds the value's declared name (case-sensitive);
// the number is what the game stores. Where the tables spell a name differently from the code
// (the cell "Sigle" of `TipGuideShowType::Single`), the entry carries the table's text as a third
// argument: the shipped tables are written against those texts.
//
// Each enumeration is declared once through an X-list so the name table used by the parser can
// never drift from the values.

#include <span>
#include <string_view>

template <class E> struct EnumEntry {
    std::string_view name;
    E value;
};

// Specialised for every enumeration below: its name and its declared values in order.
template <class E> struct EnumTraits;

// The table's text for a name: the code's name unless the declaration gives another.
constexpr std::string_view RefEnumText(std::string_view name, std::string_view tableText = {}) {
    return tableText.empty() ? name : tableText;
}

#define FF_REF_ENUM_VALUE(name, value, ...) name = value,
#define FF_REF_ENUM_ENTRY(name, value, ...)                                                                  \
    {RefEnumText(#name __VA_OPT__(, ) __VA_ARGS__), static_cast<Enum>(value)},
#define FF_DECLARE_REF_ENUM(Type, LIST, ...)                                                                 \
    enum class Type : int { LIST(FF_REF_ENUM_VALUE) };                                                       \
    template <> struct EnumTraits<Type> {                                                                    \
        using Enum = Type;                                                                                   \
        static constexpr std::string_view NAME = RefEnumText(#Type __VA_OPT__(, ) __VA_ARGS__);              \
        static std::span<const EnumEntry<Type>> Values() {                                                   \
            static constexpr EnumEntry<Type> VALUES[] = {LIST(FF_REF_ENUM_ENTRY)};                           \
            return VALUES;                                                                                   \
        }                                                                                                    \
    };

#define FF_FACTORY_TYPE(X) X(Wood, 1)
#define FF_ACHIEVEMENT_TYPE(X) X(Product, 0)
#define FF_BOOST_TYPE(X)                                                                                     \
    X(Boost_x2, 0)                                                                                           \
    X(Boost_x4, 1)                                                                                           \
    X(Boost_x5, 2)                                                                                           \
    X(Boost_x10, 3) X(Boost_x20, 4) X(Boost_x50, 5) X(Boost_x100, 6) X(Boost_x500, 7) X(Boost_x1000, 8)
#define FF_CEO_SKILL_TYPE(X)                                                                                 \
    X(AwayTime, 0)                                                                                           \
    X(AwayProfit, 1) X(UpgradePrice1, 2) X(UpgradePrice2, 3) X(Profits, 4) X(FactorTime, 5) X(FloorTime, 6)
#define FF_MISSION_TYPE(X)                                                                                   \
    X(Null, 0)                                                                                               \
    X(UnlockFactory, 1) X(ReachFloor, 2) X(ReachFloorAny, 3) X(PlayTime, 100) X(Earn, 200) X(Spend, 300)
#define FF_MISSION_METHOD(X) X(Global, 0) X(Single, 1)
#define FF_REWARD_TYPE(X) X(Coin, 0) X(Item, 1) X(Diamond, 2)
#define FF_UNLOCK_TYPE(X) X(None, 0) X(Gold, 1) X(Task, 2) X(AD, 3) X(Diamond, 4)
#define FF_ITEM_TYPE(X) X(TimeWarp, 0) X(Boost, 1)
#define FF_TASK_TYPE(X)                                                                                      \
    X(Nothing, 0) X(SignInDay, 1) X(GradeNum, 2) X(BestScore, 3) X(GameTimes, 4) X(ReliveTimes, 5)
#define FF_TIP_GIFT_TYPE(X) X(None, 0) X(Cash, 1) X(GoldProduct, 2)
#define FF_TIP_GUIDE_TYPE(X)                                                                                 \
    X(Upgrade, 0)                                                                                            \
    X(Research, 1) X(Achievement, 2) X(Mission, 3) X(Farm, 4) X(Shop, 5) X(GoldItem, 6) X(Spin, 7)
#define FF_TIP_GUIDE_SHOW_TYPE(X) X(Single, 0, "Sigle") X(Random, 1)
#define FF_UPGRADE_TYPE(X) X(Common, 0) X(Epic, 1)
#define FF_PROFIT_TYPE(X)                                                                                    \
    X(ConveyorSpeed, 0)                                                                                      \
    X(ProductPrice, 1)                                                                                       \
    X(Efficiency, 2)                                                                                         \
    X(Revenue, 3) X(AutoCollectTime, 4) X(BoostTime, 5) X(ResearchCost, 6) X(GoldProduct, 7) X(FreeCash, 8)
#define FF_CTRL_ROOM_TYPE(X) X(Platform, 0) X(Harvester, 1)

FF_DECLARE_REF_ENUM(FactoryType, FF_FACTORY_TYPE)
FF_DECLARE_REF_ENUM(AchievementType, FF_ACHIEVEMENT_TYPE)
FF_DECLARE_REF_ENUM(BoostType, FF_BOOST_TYPE)
FF_DECLARE_REF_ENUM(CEOSkillType, FF_CEO_SKILL_TYPE)
FF_DECLARE_REF_ENUM(MissionType, FF_MISSION_TYPE)
FF_DECLARE_REF_ENUM(MissionMethod, FF_MISSION_METHOD)
FF_DECLARE_REF_ENUM(RewardType, FF_REWARD_TYPE)
FF_DECLARE_REF_ENUM(UnLockType, FF_UNLOCK_TYPE)
FF_DECLARE_REF_ENUM(ItemType, FF_ITEM_TYPE)
FF_DECLARE_REF_ENUM(TaskType, FF_TASK_TYPE)
FF_DECLARE_REF_ENUM(TipGiftType, FF_TIP_GIFT_TYPE)
FF_DECLARE_REF_ENUM(TipGuideType, FF_TIP_GUIDE_TYPE)
FF_DECLARE_REF_ENUM(TipGuideShowType, FF_TIP_GUIDE_SHOW_TYPE, "TipGuildShowType")
FF_DECLARE_REF_ENUM(UpgradeType, FF_UPGRADE_TYPE)
FF_DECLARE_REF_ENUM(ProfitType, FF_PROFIT_TYPE)
FF_DECLARE_REF_ENUM(CtrlRoomType, FF_CTRL_ROOM_TYPE)

// The value declared under `name`, or nothing.
template <class E> const E* FindEnumValue(std::string_view name) {
    for (const EnumEntry<E>& entry : EnumTraits<E>::Values())
        if (entry.name == name)
            return &entry.value;
    return nullptr;
}

// The declared name of `value`; empty for a number no value declares.
template <class E> std::string_view EnumName(E value) {
    for (const EnumEntry<E>& entry : EnumTraits<E>::Values())
        if (entry.value == value)
            return entry.name;
    return {};
}
