#pragma once
// The services layer's start-up component, one per run, at the root of the scene. When it wakes it
// starts, in order: its routine runner and the play-minute clock, the tracking-authorization
// request, the layer's log, analytics (with the social adapter), consent (which starts the ads), and
// the analytics service. A start-up that cannot go on stops with an OstrelSDKBundleException before
// analytics, consent and ads are started; the component logs it.

#include "engine/scene/Component.h"
#include "services/OstrelGames/OstrelLog.h"

#include <stdexcept>
#include <string>

namespace OstrelGames::Bundles::Internal {

class OstrelSDKBundleException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the platform lets the app ask for advertising tracking, and the asking. Nothing to ask on
// the desktop.
class ITrackingAuthorization {
public:
    virtual ~ITrackingAuthorization() = default;
    virtual bool CanRequest() const = 0;
    virtual void Request() = 0;
};

class OstrelSDKBundleBehaviour : public engine::Component {
public:
    static constexpr const char* TAG = "OstrelSDKBundle";
    static constexpr double FPS_INTERVAL = 0.5;

    static OstrelSDKBundleBehaviour* Instance() { return s_instance; }
    // Runs the start-up; throws OstrelSDKBundleException when it cannot go on.
    void Startup();
    bool IsStarted() const { return m_started; }

    // The frame-rate overlay's text ("60.0 FPS (16.7 ms)") when the settings enable it; a screen
    // that draws text shows it in bold green at size 30.
    const std::string& FpsText() const { return m_fpsText; }
    static constexpr int FPS_FONT_SIZE = 30;

    static void SetTrackingAuthorization(ITrackingAuthorization* tracking) { s_tracking = tracking; }

    OstrelLogLevel logLevel = OstrelLogLevel::DEBUG;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;

private:
    static inline OstrelSDKBundleBehaviour* s_instance = nullptr;
    static inline ITrackingAuthorization* s_tracking = nullptr;
    bool m_started = false;
    bool m_enableFPS = false;
    int m_frames = 0;
    double m_fpsTime = 0.0;
    std::string m_fpsText;
};

} // namespace OstrelGames::Bundles::Internal
