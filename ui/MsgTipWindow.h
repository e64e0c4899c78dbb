#pragma once
// The game's short messages ("Not much cash").

#include "ui/ShortTipWindow.h"

class MsgTipWindow : public ShortTipWindow<MsgTipWindow> {};
