#pragma once
// Connects the models that open windows (offline earnings, the world reset, the rating prompt) to
// the windows, and starts the watcher of the services' cards. Run by the boot's
// InitView, after the managers and before the main screen opens.

void InstallWindowOpeners();
