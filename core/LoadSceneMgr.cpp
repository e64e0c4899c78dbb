#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    if (sceneLoader)
        sceneLoader(sceneName); // a synchronous load completes in one call
    GameStateMgr::Instance().SwitchState(nextState);
}

engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    float progress = sceneLoader ? sceneLoader(sceneName) : 1.0f;
    while (progress < 1.0f) {
        Send::SendMsg(SendType::LoadingProgress, {progress});
        co_await engine::NextFrame{};
        progress = sceneLoader(sceneName);
    }
    GameStateMgr::Instance().SwitchState(nextState);
}
