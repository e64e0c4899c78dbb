#pragma once
// Whether a view is bound to its model and shown.

enum class ItemState : int { None = 0, InUse = 1 };
