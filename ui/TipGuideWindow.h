#pragma once
// A hint from the tip column: what a feature does, with a button that goes to its window for the
// research, the shop and the spin wheel.

#include "meta/TipGuideInfo.h"
#include "ui/TipInfoWindow.h"

class TipGuideWindow : public TipInfoWindow<TipGuideWindow> {
public:
    // Keeps the tip for the next opening.
    void SetData(TipInfo* info);
    void Refresh() override;
    void OnOKClick() override;

    TipGuideInfo* tipGuideInfo = nullptr;
};
