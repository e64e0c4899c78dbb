/*
 * One macro list feeds both the enum here and the name lookup in SendType.cpp: each use hands the
 * list a two-argument macro, and the list applies it to every pair of name and number. A new row
 * therefore gets its enumerator and its printable name together, with no second table to keep in
 * step. The two range constants at the end are the exception, being plain numbers edited by hand.
 * The resulting SendType is the key under which Send registers handlers and sends messages, and
 * Subscriptions stores it beside each handler so that it can unregister under the same kind.
 */
#pragma once
// Every message kind of the bus, with its fixed value. Kinds that nothing sends keep their values
// so the numbering of the others never changes.

#include <cstdint>

// X stands for a macro supplied at the point of use and is applied once per row, so a row can
// become an enumerator, a case label or other code. The backslashes join the rows into one
// definition: a row without one ends the list there, which is why only the last row has none. A //
// comment after a row would swallow the rows below it, because lines are joined before comments
// are removed. Rows have no separators, so the supplied macro must produce its own comma or
// complete statement.
#define FF_SEND_TYPES(X)                                                                                     \
    X(TimeUpdate, 1)                                                                                         \
    X(LoadingProgress, 2)                                                                                    \
    X(SignChange, 3)                                                                                         \
    X(GradeChange, 4)                                                                                        \
    X(ExpChange, 5)                                                                                          \
    X(GoldChange, 6)                                                                                         \
    X(ScoreChange, 7)                                                                                        \
    X(RoleChange, 8)                                                                                         \
    X(SignDayChange, 9)                                                                                      \
    X(TryUnLockItem, 10)                                                                                     \
    X(UnLockItemSuccess, 11)                                                                                 \
    X(UseItemChange, 12)                                                                                     \
    X(TaskComplete, 13)                                                                                      \
    X(TaskValueChange, 14)                                                                                   \
    X(ProductProgressChange, 15)                                                                             \
    X(FactoryChange, 16)                                                                                     \
    X(DiamondChange, 17)                                                                                     \
    X(TrySetTotalSecondIncome, 18)                                                                           \
    X(MissionValueAdd, 19)                                                                                   \
    X(FloorUnlock, 20)                                                                                       \
    X(FloorUpgrade, 21)                                                                                      \
    X(ShowRate, 22)                                                                                          \
    X(CheckUnlockTimeChange, 23)                                                                             \
    X(FactoryCoinChange, 24)                                                                                 \
    X(CameraToLastLockFloor, 25)                                                                             \
    X(CEOUpgrade, 26)                                                                                        \
    X(TotalBoostMulChange, 27)                                                                               \
    X(BoostBackpackChange, 28)                                                                               \
    X(BoostTime, 29)                                                                                         \
    X(ShowTopClose, 30)                                                                                      \
    X(ShowFlyCoin, 31)                                                                                       \
    X(MissionComplete, 32)                                                                                   \
    X(MissionValueChange, 33)                                                                                \
    X(MissionTip, 34)                                                                                        \
    X(FactoryCoinCollect, 35)                                                                                \
    X(OpenAutoCollect, 36)                                                                                   \
    X(OpenBoost, 37)                                                                                         \
    X(AutoCollectOpen, 38)                                                                                   \
    X(SpeedBoostOpen, 39)                                                                                    \
    X(OfflineTimeGain, 40)                                                                                   \
    X(SaveGame, 41)                                                                                          \
    X(ShowFlyReward, 42)                                                                                     \
    X(HideFlyReward, 43)                                                                                     \
    X(HidePortal, 44)                                                                                        \
    X(RefreshNewWorld, 45)                                                                                   \
    X(WorldChange, 46)                                                                                       \
    X(ShowPortal, 47)                                                                                        \
    X(HideTopPanel, 48)                                                                                      \
    X(ShowTopPanel, 49)                                                                                      \
    X(CameraClosetChange, 50)                                                                                \
    X(NextFactory, 51)                                                                                       \
    X(PreFactory, 52)                                                                                        \
    X(ShowNewFloor, 53)                                                                                      \
    X(RefreshFloorView, 54)                                                                                  \
    X(UnlockFloorSuccess, 55)                                                                                \
    X(UnlockAllView, 56)                                                                                     \
    X(FloorPrestigeUpgrade, 57)                                                                              \
    X(ResearchRefresh, 58)                                                                                   \
    X(AchievementProfitChange, 59)                                                                           \
    X(AchievementCanComplete, 60)                                                                            \
    X(AddAchievement, 61)                                                                                    \
    X(ShowTip, 62)                                                                                           \
    X(LangChange, 63)                                                                                        \
    X(TryResetTipNew, 64)                                                                                    \
    X(TryResetTipGuide, 65)                                                                                  \
    X(RefreshAllFloorGain, 66)                                                                               \
    X(NewWorld, 67)                                                                                          \
    X(ResetWorldLevelChange, 68)                                                                             \
    X(TryResetWorld, 69)                                                                                     \
    X(ShowNextWorld, 70)                                                                                     \
    X(RefreshPurchView, 71)                                                                                  \
    X(PurchaseRestoreResult, 72)                                                                             \
    X(PurchaseFail, 73)                                                                                      \
    X(PurchaseSuccess, 74)                                                                                   \
    X(PurchasePending, 75)                                                                                   \
    X(FocusOn, 76)                                                                                           \
    X(RefreshDaily, 77)                                                                                      \
    X(RefreshSecondTime, 78)                                                                                 \
    X(RemoveAd, 79)                                                                                          \
    X(RemoveADLimitDayStateChange, 80)                                                                       \
    X(RewardPlusCountChange, 81)                                                                             \
    X(CtrlDrag, 82)                                                                                          \
    X(CtrlDown, 83)                                                                                          \
    X(CtrlUp, 84)                                                                                            \
    X(CtrlPlatform, 85)                                                                                      \
    X(CtrlDragPlatform, 86)                                                                                  \
    X(FocusMachine, 87)                                                                                      \
    X(PlatformUpgrade, 88)                                                                                   \
    X(HarvesterUpgrade, 89)                                                                                  \
    X(TutorialChange, 90)                                                                                    \
    X(BaseTutorialStateChange, 91)                                                                           \
    X(ArrowTo, 92)                                                                                           \
    X(CloseMainCamera, 93)                                                                                   \
    X(OpenMainCamera, 94)                                                                                    \
    X(WorldReset, 95)

// The fixed underlying type lets any int32_t be cast to SendType, including numbers without a row
// such as 0 or 96, so holding a SendType does not prove that it is a listed kind. Zero has no row,
// which means a value-initialized SendType{} matches no enumerator. As a scoped enum it does not
// convert to an integer by itself: comparing a kind with SEND_TYPE_MIN or SEND_TYPE_MAX needs a
// cast.
enum class SendType : int32_t {
// Turns a row into one enumerator: X(GoldChange, 6) becomes GoldChange = 6 followed by a comma,
// and the comma left after the last row is legal in an enum. Since the number is written out and
// not counted, moving or inserting a row shifts no other kind. A name used twice fails to compile
// here. A number used twice is accepted here as an alias, but it stops the build in SendTypeName,
// where the switch would hold two equal case labels.
#define FF_SEND_TYPE_ENUM(name, value) name = value,
    // Expands the list inside the braces, from TimeUpdate = 1 to WorldReset = 95. The helper macro
    // must be defined at this point, since the preprocessor looks it up where the list is used and
    // not where the list is written. It is undefined straight afterwards so that its name does not
    // reach the files that include this header. FF_SEND_TYPES itself must stay defined, because
    // SendType.cpp expands it again with a macro of its own.
    FF_SEND_TYPES(FF_SEND_TYPE_ENUM)
#undef FF_SEND_TYPE_ENUM
};

// The number of TimeUpdate, the lowest in the list. Both bounds are inclusive and the numbers
// between them have no gap, so counting from SEND_TYPE_MIN to SEND_TYPE_MAX and casting each
// number to SendType meets every kind exactly once. Subtracting this bound gives a zero-based
// index: GoldChange, 6, becomes 5, and the 95 kinds fill 0 to 94.
constexpr int32_t SEND_TYPE_MIN = 1;
// The number of WorldReset, the highest in the list. It is not derived from the list, so a row
// numbered 96 would compile without any change here: SendTypeName would know the new kind, yet
// code that relies on this bound would leave it out. Raise it together with such a row. Deleting a
// row from the middle keeps both bounds correct but opens a gap, and SendTypeName then returns
// "Unknown" for a number inside the range.
constexpr int32_t SEND_TYPE_MAX = 95;

// The kind's name as written above ("GoldChange"); "Unknown" for a value outside 1 to 95.
const char* SendTypeName(SendType type);
