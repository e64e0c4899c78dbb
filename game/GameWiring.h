#pragma once
// The connections the include order does not allow directly: a lower manager calling a higher one
// goes through a port or a hook, and this is where they are wired (the window framework for the
// state switch and the offers; the economy's start steps for the battle; the factories' income for
// the play clock). The boot component connects them when it wakes; tests that run managers
// without it connect them the same way.

void ConnectGameParts();
// Every port and hook back to neutral (the game reset does it).
void DisconnectGameParts();
