#pragma once
// Connects the windows' requests to the factory scene (ui/SceneHooks.h): the platform on screen
// and the camera rig. Installed once at boot, before the windows open.

void InstallSceneHooks();
