#pragma once
// The ads layer's short messages ("Please wait AD count reset!"), in a window of their own.

#include "ui/ShortTipWindow.h"

class OstrelMsgTipWindow : public ShortTipWindow<OstrelMsgTipWindow> {};
