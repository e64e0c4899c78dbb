#pragma once
// The settings screen: music, sound effects and vibration switches and the language choice
// (English, 简体中文). Every change is stored at once and shown at once.

#include "core/MsgValue.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Node;
}

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    static constexpr int ENGLISH = 10;
    static constexpr int CHINESE = 40;

    void InitCtrl() override;
    void OnPreOpen() override;
    void Refresh();

private:
    void ShowSwitch(const char* row, bool on);
};
