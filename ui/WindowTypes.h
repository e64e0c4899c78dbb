#pragma once
// The kinds a window's configuration is made of.

enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

enum class UIMaskState { None = 0, Use = 1 };
