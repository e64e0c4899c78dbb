#pragma once
// The game back to a fresh process: every singleton destroyed, newest first (the boot order
// reversed), the tables emptied, the economy's ports back to their neutral defaults, the services
// layer's state reset, then the engine's process-wide state. For test processes that run many tests one after
// another; the game itself never tears its managers down. Scene components and the engine runtime belong to
// the Engine object that owns them, which is gone before this runs.

void ResetGame();
