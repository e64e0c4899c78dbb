/*
 * Builds callbacks that look up the game singletons when called, so the hooks can exist before the
 * game does. A headless run gets no screenshot hook.
 */
#include "app/script/GameHooks.h"

#include "core/GameStateMgr.h"
#include "game/Launch.h"

namespace script {

RunnerHooks GameHooks(bool windowed, std::string& pendingShot, std::function<void()> stop) {
    RunnerHooks hooks;
    hooks.ready = [] {
        return GameStateMgr::HasInstance() && GameStateMgr::Instance().curState == GameState::Main;
    };
    hooks.save = [] {
        if (Launch::HasInstance())
            Launch::Instance().SaveData();
    };
    if (windowed)
        hooks.screenshot = [&pendingShot](const std::string& file) {
            pendingShot = file;
            return true;
        };
    hooks.stop = std::move(stop);
    return hooks;
}

} // namespace script
