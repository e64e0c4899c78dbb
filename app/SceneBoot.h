#pragma once
// The scene's place in the boot, wired from here because the boot component sits below the scene:
// the scene's template components, the camera rig's Init after the views, and what the rig asks
// of the windows.

void InstallSceneBoot();
