#pragma once
// The base of the windows a tip of the main screen opens: close and OK buttons, title, button
// caption and icon; closing gives the tip back to its group so it can be offered again.

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TipInfo.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UiUtil.h"

template <class T> class TipInfoWindow : public BaseWindowWrapper<T> {
public:
    void InitCtrl() override {
        engine::Node* root = this->GetNode();
        btnClose = ui::Child(root, "Root/BG/btnClose");
        btnOK = ui::Child(root, "Root/BG/btnOK");
        txtTitle = ui::Control<engine::Text>(root, "Root/BG/title");
        txtBtn = ui::Control<engine::Text>(root, "Root/BG/btnOK/Text");
        imgIcon = ui::Control<engine::Image>(root, "Root/BG/icon");
        ui::OnClick(root, "Root/BG/btnClose", [this] { OnCloseClick(); });
        ui::OnClick(root, "Root/BG/btnOK", [this] { OnOKClick(); });
    }
    void OnPreOpen() override { Refresh(); }
    void OnClose() override {
        BaseWindowWrapper<T>::OnClose();
        if (tipInfo)
            tipInfo->Recycle();
        tipInfo = nullptr;
    }
    virtual void OnCloseClick() { this->CloseWindow(); }
    virtual void OnOKClick() { this->CloseWindow(); }
    virtual void Refresh() {}

    engine::Node* btnClose = nullptr;
    engine::Node* btnOK = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtBtn = nullptr;
    engine::Image* imgIcon = nullptr;
    TipInfo* tipInfo = nullptr;
};
