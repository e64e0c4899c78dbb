/*
 * Takes the game through Loading into a target state while sceneLoader builds the scene, in one
 * call or polled by a coroutine.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool sync) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (sync)
        LoadSceneSync(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsync(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSync(const std::string& sceneName, GameState nextState) {
    if (sceneLoader)
        sceneLoader(sceneName); // a synchronous load completes in one call
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the coroutine can outlive the caller's string.
engine::Routine LoadSceneMgr::LoadSceneAsync(std::string sceneName, GameState nextState) {
    float progress = sceneLoader ? sceneLoader(sceneName) : 1.0f;
    // Progress 0.4 is reported and polled again next frame; 1.0 skips the loop.
    while (progress < 1.0f) {
        Send::SendMsg(SendType::LoadingProgress, {progress});
        co_await engine::NextFrame{};
        progress = sceneLoader(sceneName);
    }
    GameStateMgr::Instance().SwitchState(nextState);
}
