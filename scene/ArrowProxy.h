#pragma once
// The marks over a floor's machine or the platform's control room, on the node "Arrow": the
// bouncing selection arrow (child "Arrow"), the tip shown when an upgrade is affordable (child
// "tips") and the tip shown when a reset is available (child "tips02", put where "tips" is).
// Each is shown or hidden only when its state changes, so their animations are not restarted.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class ArrowProxy : public engine::Component {
public:
    static constexpr const char* ARROW = "Arrow";
    static constexpr const char* TIPS = "tips";
    static constexpr const char* RESET_TIPS = "tips02";

    // The first call finds the three children; every call hides them all. A missing child is
    // one logged error and that mark stays away.
    void Init();
    void ShowArrow(bool show) { Show(animArrow, show); }
    void ShowTips(bool show) { Show(animTips, show); }
    void ShowResetTips(bool show) { Show(resetTips, show); }

    engine::NodeRef animArrow;
    engine::NodeRef animTips;
    engine::NodeRef resetTips;

private:
    static void Show(const engine::NodeRef& mark, bool show);
    bool m_found = false;
};
