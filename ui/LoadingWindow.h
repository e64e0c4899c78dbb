#pragma once
// Shown while the game boots; it has no logic beyond ignoring the load progress.

#include "ui/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {};
