#pragma once
// One tip that can be offered in the tip column of the main screen: a gift or a guide. The groups
// own their tips for the life of the manager; the column and the windows hold plain references.

#include <string>
#include <string_view>

enum class TipType : int { Guide = 0, Gift = 1 };

class TipInfo {
public:
    explicit TipInfo(TipType type) : tipType(type) {}
    virtual ~TipInfo() = default;
    TipInfo(const TipInfo&) = delete;
    TipInfo& operator=(const TipInfo&) = delete;

    // Offered: not again until recycled.
    virtual void Use() { canUse = false; }
    // Its window closed.
    virtual void Recycle() { canUse = true; }
    // Per frame while its group runs.
    virtual void m_Update() {}
    virtual void Reset() { canUse = true; }
    virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;
    virtual bool IsCanReset() const { return false; }
    virtual bool IsShowTip() const { return canUse; }
    // Its window was opened from the tip column.
    virtual void Click() {}

    // "<key>_<id>".
    static std::string GetSaveKey(std::string_view key, int id);

    TipType tipType;
    bool canUse = true;
};
