#pragma once
// The desktop stand-ins' cards on screen: the simulated ad network's full-screen ad (countdown,
// close button, labelled as a simulation) and the sandbox store's confirmation (buy, cancel, fail,
// pending). The services expose each card's state; ServiceCards watches it every frame and opens
// or closes the windows that draw it.

#include "engine/scene/Component.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Text;
}
namespace OstrelGames::Bundles::Internal {
class SimulatedAdNetwork;
}
class SandboxStore;
enum class SandboxOutcome;

class SimulatedAdWindow : public BaseWindowWrapper<SimulatedAdWindow> {
public:
    engine::Text* txtLabel = nullptr;
    engine::Text* txtCountdown = nullptr;
    engine::Text* txtState = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void OnUpdate() override { Refresh(); }
    void Refresh();
    // Closing early forfeits the reward, as a real network's close does.
    void OnCloseClick();
    void OnBack() override { OnCloseClick(); }

private:
    int m_shownSeconds = -1;
};

class SandboxStoreWindow : public BaseWindowWrapper<SandboxStoreWindow> {
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    // Confirms with this outcome for the product on the card (Cancelled: the cancel button).
    void Answer(SandboxOutcome outcome);
    void OnBack() override;
};

class ServiceCards : public engine::Component {
public:
    // A player is at the screen (windowed runs): ads take their interactive timings. Headless runs
    // and tests keep the instant ones. Read when the watcher starts.
    static inline bool playerAtScreen = false;

    static OstrelGames::Bundles::Internal::SimulatedAdNetwork* AdNetwork();
    static SandboxStore* Store();

protected:
    void Start() override;
    void Update() override;
};
