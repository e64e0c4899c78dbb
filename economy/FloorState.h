#pragma once
// Where a floor stands between "not built" and "built". The values are stored nowhere but are part
// of message arguments (UnlockFloorSuccess), so they stay fixed.

enum class FloorState : int {
    Lock = 0,            // not built, no construction timer
    WaitUnlock = 1,      // declared for completeness; nothing enters it
    WaitCutDown = 2,     // construction timer running
    CompleteCutDown = 3, // timer done, the final unlock is still to be bought
    Unlock = 4,          // built, level 1 or more
};
