#pragma once
// Registers the window framework's and the windows' template components (once).

void RegisterUiComponents();
