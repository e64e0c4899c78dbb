/*
 * Binds the two buttons: both close the window, and only btnYes calls RateMgr first.
 */
#include "ui/RateWindow.h"

#include "meta/RateMgr.h"
#include "ui/UiUtil.h"

void RateWindow::InitCtrl() {
    ui::OnClick(GetNode(), "Root/BG/btnYes", [this] {
        RateMgr::Instance().ShowRate();
        CloseWindow();
    });
    ui::OnClick(GetNode(), "Root/BG/btnNo", [this] { CloseWindow(); });
}
