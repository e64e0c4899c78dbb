#pragma once
// What the script runner needs from the running game: the end of the boot, the save, the
// screenshot of a windowed frame and the end of the run.

#include "app/script/ScriptRunner.h"

#include <functional>
#include <string>

namespace script {

// `pendingShot` receives the file of a requested screenshot (windowed runs only); the draw
// function writes it after the frame and reports to ScriptRunner::ScreenshotWritten.
RunnerHooks GameHooks(bool windowed, std::string& pendingShot, std::function<void()> stop);

} // namespace script
