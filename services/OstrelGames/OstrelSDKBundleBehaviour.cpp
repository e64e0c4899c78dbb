/*
 * Brings the services up once when the component wakes, then measures the frame rate on each
 * update if the settings ask for it. Awake runs Startup and turns its OstrelSDKBundleException
 * into a log line, so a stopped start leaves IsStarted false. Startup checks the scene and the
 * settings before it touches anything else, because later steps read the settings. The static
 * instance pointer decides which component owns the services.
 */
#include "services/OstrelGames/OstrelSDKBundleBehaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "services/OstrelGames/AnalyticsManager.h"
#include "services/OstrelGames/ConsentMgr.h"
#include "services/OstrelGames/OstrelCoDelegator.h"
#include "services/OstrelGames/OstrelSDKTime.h"
#include "services/SDKBundle.h"

#include <charconv>

namespace OstrelGames::Bundles::Internal {

namespace {

std::string Fixed1(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

} // namespace

void OstrelSDKBundleBehaviour::Awake() {
    try {
        Startup();
    } catch (const OstrelSDKBundleException& error) {
        engine::Log::Error(std::string(" ") + TAG + ": start-up stopped: " + error.what());
    }
}

void OstrelSDKBundleBehaviour::Startup() {
    if (GetNode()->Parent() != nullptr)
        throw OstrelSDKBundleException("OstrelSDKBundle must sit at the root of the scene.");
    const SDKBundle::Settings* settings = SDKBundle::GetSettings();
    if (!settings)
        throw OstrelSDKBundleException("Can't find OstrelSDKBundle Settings file.");
    // A second component removes its own node and returns without an exception; its m_started
    // stays false, so its focus events start nothing.
    if (s_instance && s_instance != this) {
        GetNode()->Destroy();
        return;
    }
    s_instance = this;
    GetNode()->GetOrAddComponent<OstrelCoDelegator>();
    GetNode()->GetOrAddComponent<OstrelSDKTime>();
    // One scene for the whole run, so the node lives as long as the process.

    m_enableFPS = settings->enableFPS;
    if (s_tracking && s_tracking->CanRequest())
        s_tracking->Request();

    OstrelLog::Initialize(logLevel);

    OstrelLog::Log(TAG, "Initializing Analytics");
    Analytics::AnalyticsManager::Initialize();

    OstrelLog::Log(TAG, "Initializing GDPR");
    GDPR::ConsentMgr::Instance().Init();

    Analytics::AnalyticsManager::StartService(settings);
    m_started = true;
}

void OstrelSDKBundleBehaviour::Update() {
    if (!m_enableFPS)
        return;
    ++m_frames;
    m_fpsTime += engine::Time::UnscaledDeltaTime();
    if (m_fpsTime < FPS_INTERVAL)
        return;
    // The interval test above guarantees a time of at least 0.5 s and one frame, so neither
    // division meets zero. With 30 frames in 0.5 s this gives 60.0 FPS and 0.5 * 1000 / 30 = 16.7
    // ms.
    const double fps = m_frames / m_fpsTime;
    const double ms = m_fpsTime * 1000.0 / m_frames;
    m_fpsText = Fixed1(fps) + " FPS (" + Fixed1(ms) + " ms)";
    m_frames = 0;
    m_fpsTime = 0.0;
}

// Coming back from the background starts the social adapter again (it marks the app activated).
void OstrelSDKBundleBehaviour::OnApplicationFocus(bool focus) {
    if (focus && m_started)
        Analytics::AnalyticsManager::StartSocial();
}

void OstrelSDKBundleBehaviour::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the component that did start.
    if (s_instance == this)
        s_instance = nullptr;
}

} // namespace OstrelGames::Bundles::Internal
