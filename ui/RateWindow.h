#pragma once
// The store-rating prompt: "Rate us" hands over to the store's rating page, "Later" only closes.

#include "ui/BaseWindowWrapper.h"

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    void InitCtrl() override;
};
