#pragma once
// The CEO window: one row per CEO (portrait, level, name, skill effects, level-up price) and the
// random hire above the list while some CEO is still unhired. Prices and draws belong to CEOMgr.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class CEOInfo;

class CEOView {
public:
    explicit CEOView(engine::Node* node);
    void SetData(CEOInfo* info);
    void Refresh();
    void Clear();
    void OnUpgradeClick();
    // One line per skill: the skill's text with its effect at level `lv` ("+10"), percentages scaled.
    static std::string SkillText(const CEOInfo& info, int lv);

    engine::Node* go = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtLv = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Node* btnUpgrade = nullptr;
    engine::Node* imgLock = nullptr;
    CEOInfo* ceoInfo = nullptr;
};

class CEOWindow : public BaseWindowWrapper<CEOWindow> {
public:
    static constexpr const char* TEMPLATE = "ui/Win_CEOWindow";
    static constexpr const char* ROW_PATH = "Root/BG/CEOBG/CEOS/CEO";
    static constexpr const char* NOT_MUCH_DIAMONDS = "Not much diamonds";

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void CEOUpgrade(MsgArgs objs);
    void RefreshList();
    void OnCloseClick();
    void OnHireClick();

    engine::Node* hire = nullptr;
    engine::Text* txtHireCost = nullptr;
    engine::Node* viewPrefab = nullptr;
    std::vector<std::unique_ptr<CEOView>> viewList;

private:
    Subscriptions m_subscriptions;
};
