/*
 * Wires one button that sends NewWorld and then closes the window.
 */
#include "ui/GameClearWindow.h"

#include "core/Send.h"
#include "ui/UiUtil.h"

void GameClearWindow::InitCtrl() {
    ui::OnClick(GetNode(), "Root/BG/btnYes", [this] { OnGoClick(); });
}

void GameClearWindow::OnGoClick() {
    Send::SendMsg(SendType::NewWorld);
    CloseWindow();
}
