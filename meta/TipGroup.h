#pragma once
// A group of tips of one kind and how many of them are on screen. At most maxShowCount of a group
// are shown at once; the groups stop offering while they are at the limit.

#include "meta/TipInfo.h"

#include <memory>
#include <vector>

class TipGroup {
public:
    static constexpr int MAX_SHOW_COUNT = 2;

    TipGroup() = default;
    virtual ~TipGroup() = default;
    TipGroup(const TipGroup&) = delete;
    TipGroup& operator=(const TipGroup&) = delete;

    virtual void Init() {
        InitDic();
        InitMsg();
    }
    virtual void Clear() { ClearMsg(); }
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitDic() {}
    virtual void m_Update() {}
    // Offers one usable tip, picked uniformly.
    virtual void RandomTip();
    virtual void ChangeShowCount(int count);

    std::vector<std::unique_ptr<TipInfo>> infoList;
    int curShowCount = 0;
    int maxShowCount = MAX_SHOW_COUNT;

protected:
    // ShowTip carries the tip as a TipInfo reference, whatever its kind, so the column reads one type.
    static void SendShowTip(TipInfo* tip);
};
