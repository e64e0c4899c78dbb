// Consent gathering with its gate date, starting the ads layer once, and the services layer's
// start-up order and failures.

#include "ServicesFixture.h"

#include "save/LocalSave.h"
#include "services/OstrelGames/AdManager.h"
#include "services/OstrelGames/ConsentMgr.h"
#include "services/OstrelGames/OstrelSDKBundleBehaviour.h"
#include "services/OstrelGames/OstrelSDKTime.h"
#include "services/SDKBundle.h"

using namespace services_test;
using engine::LogLevel;
using GDPR::ConsentMgr;
using GDPR::ConsentStatus;
using GDPR::SimulatedConsentService;

namespace {

// Counts the network's start, so a second start of the ads layer shows.
class CountingNetwork final : public IAdNetwork {
public:
    // Drops the listener, so this network never reports a load, a show or a reward. The tests that
    // use it see only whether and how often it was started.
    void Initialize(const std::string&, IAdNetworkListener*) override { ++initializations; }
    void Load(AdFormat, const std::string&) override {}
    bool IsReady(AdFormat) const override { return false; }
    void Show(AdFormat, const std::string&, const std::string&) override {}
    // Keeps the last value so a test can check that the ads layer asked for the app to be paused
    // during ads.
    void SetPauseAppWhileShowing(bool pause) override { pauses = pause; }
    int initializations = 0;
    bool pauses = false;
};

class ConsentTest : public ServicesFixture {
protected:
    ConsentTest() {
        auto owned = std::make_unique<CountingNetwork>();
        network = owned.get();
        // The network must be in place before the ads layer starts, or the start would go to
        // another one and the count would stay at 0.
        OstrelGames::AdManager::Instance().SetNetwork(std::move(owned));
        auto consentOwned = std::make_unique<SimulatedConsentService>();
        consent = consentOwned.get();
        ConsentMgr::Instance().SetService(std::move(consentOwned));
    }
    CountingNetwork* network = nullptr;
    SimulatedConsentService* consent = nullptr;
};

TEST_F(ConsentTest, BeforeTheGateDateAdsStartWithoutAsking) {
    clock->SetUnixSeconds(ConsentMgr::GATE_DATE_UNIX - 1); // 13 January 2024, 23:59:59 UTC
    ConsentMgr::Instance().Init();
    // The frame gives a late consent request a chance to show itself before the counts are
    // checked.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(consent->UpdateRequests(), 0);
    EXPECT_EQ(consent->FormsShown(), 0);
    EXPECT_TRUE(ConsentMgr::Instance().IsAdsStarted());
    EXPECT_EQ(network->initializations, 1);
    EXPECT_TRUE(network->pauses);
}

TEST_F(ConsentTest, OnTheGateDateTheFormIsShownAndAdsStartAfterTheAnswer) {
    // The gate includes its own first second: one second earlier nothing is asked, at this value
    // the update is requested.
    clock->SetUnixSeconds(ConsentMgr::GATE_DATE_UNIX);
    ConsentMgr::Instance().Init();
    EXPECT_EQ(consent->UpdateRequests(), 1);
    // The request is out but unanswered, and no earlier answer is stored, so the ads must still
    // wait.
    EXPECT_FALSE(ConsentMgr::Instance().IsAdsStarted());
    engine.Frame(1.0 / 60.0); // the update answers: consent required
    engine.Frame(1.0 / 60.0); // the form answers
    EXPECT_EQ(consent->FormsShown(), 1);
    EXPECT_EQ(consent->Status(), ConsentStatus::Obtained);
    EXPECT_TRUE(ConsentMgr::Instance().IsAdsStarted());
    EXPECT_EQ(network->initializations, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, " SDKBundle/GDPR: Initializing Ads"));
}

TEST_F(ConsentTest, AnAnswerGivenInAnEarlierRunStartsAdsAtOnceAndOnlyOnce) {
    // Written before Init, as an earlier run would have left it.
    LocalSave::SetInt(SimulatedConsentService::STATUS_KEY, static_cast<int>(ConsentStatus::Obtained));
    ConsentMgr::Instance().Init();
    EXPECT_TRUE(ConsentMgr::Instance().IsAdsStarted()) << "started before the update answers";
    // The update answers during these frames and reaches the ads start a second time, which must
    // do nothing. The spare frames would also reveal a form being shown.
    for (int i = 0; i < 3; ++i)
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(consent->UpdateRequests(), 1) << "asked on every start from the gate date on";
    EXPECT_EQ(consent->FormsShown(), 0);
    EXPECT_EQ(network->initializations, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Initializing Ads"), 1u);
}

TEST_F(ConsentTest, AFailedUpdateOrFormIsLoggedAndAdsStartAnyway) {
    // Only the update fails here; the form has its own test below.
    consent->failUpdate = true;
    ConsentMgr::Instance().Init();
    // One frame is enough, because a failed update ends the gathering without going on to the
    // form.
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Failed to gather consent with error: Consent information update failed (simulated)"));
    EXPECT_TRUE(ConsentMgr::Instance().IsAdsStarted());
}

TEST_F(ConsentTest, AFailedFormIsLoggedAndAdsStartAnyway) {
    consent->failForm = true;
    ConsentMgr::Instance().Init();
    // Two frames are needed: the update succeeds in the first, and the form fails in the second.
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to gather consent with error: Consent form"));
    EXPECT_TRUE(ConsentMgr::Instance().IsAdsStarted());
    // The failure path must start the ads once, just like the normal one.
    EXPECT_EQ(network->initializations, 1);
}

class StartupTest : public ServicesFixture {
protected:
    StartupTest() {
        // The bundle's own analytics service is the one under test here.
        Analytics::AnalyticsManager::SetService(nullptr);
    }
};

TEST_F(StartupTest, TheLayerStartsAnalyticsThenConsentThenTheService) {
    engine::Node* node = engine::Node::Create("OstrelSDKBundle");
    // Adding the component runs the whole start-up, so the checks can follow without a frame in
    // between.
    auto* bundle = node->AddComponent<OstrelSDKBundleBehaviour>();
    EXPECT_TRUE(bundle->IsStarted());
    EXPECT_EQ(OstrelSDKBundleBehaviour::Instance(), bundle);
    EXPECT_NE(node->GetComponent<OstrelSDKTime>(), nullptr);
    std::vector<std::string> order;
    for (const auto& line : log.Lines())
        for (const char* step : {"Initializing AnalyticsManager", "Initializing Analytics",
                                 "Initializing GDPR", "Analytics service initialized"})
            if (line.text.find(step) != std::string::npos) {
                order.emplace_back(step);
                // Counts each log line as one step at most; without it the manager's line would
                // match twice.
                break;
            }
    EXPECT_EQ(order, (std::vector<std::string>{"Initializing Analytics", "Initializing AnalyticsManager",
                                               "Initializing GDPR", "Analytics service initialized"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, " SDKBundle/OstrelSDKBundle: Initializing Analytics"));
    EXPECT_TRUE(Analytics::AnalyticsManager::Service().IsInitialized());

    // A second bundle removes itself and starts nothing again.
    engine::Node* second = engine::Node::Create("OstrelSDKBundle");
    // The node has the same name as the first, as when a scene holding the bundle is loaded again.
    second->AddComponent<OstrelSDKBundleBehaviour>();
    // Still one after the second bundle was added, so it stopped before reaching consent.
    EXPECT_EQ(log.Count(LogLevel::Info, "Initializing GDPR"), 1u);
    // The check for the remaining node comes after a frame, which gives the removal time to take
    // effect.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.GetScene().Find("OstrelSDKBundle"), node);
    EXPECT_EQ(OstrelSDKBundleBehaviour::Instance(), bundle);
}

TEST_F(StartupTest, AMissingSettingsRecordStopsTheStartBeforeAnythingStarts) {
    testing_support::TempDir emptyAssets;
    // Must come before the component is added, since the settings record is looked up during its
    // start-up.
    engine::Paths::SetAssetsDir(emptyAssets.Path());
    auto* bundle = engine::Node::Create("OstrelSDKBundle")->AddComponent<OstrelSDKBundleBehaviour>();
    EXPECT_FALSE(bundle->IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find OstrelSDKBundle Settings file."));
    EXPECT_FALSE(log.Contains("Initializing Analytics"));
    // The optional is still empty, which shows that consent was never reached, not merely that it
    // had not finished.
    EXPECT_FALSE(ConsentMgr::Instance()._isInitialized.has_value());
    EXPECT_EQ(bundle->GetNode()->GetComponent<OstrelSDKTime>(), nullptr);
    // Called directly, Startup throws. When the component is added, the same failure ends up in
    // the log and leaves IsStarted false.
    EXPECT_THROW(bundle->Startup(), OstrelSDKBundleException);
}

TEST_F(StartupTest, ABundleBelowTheRootStopsTheStart) {
    engine::Node* parent = engine::Node::Create("Services");
    // The bundle has to be a root node, so having any parent is enough to refuse the start.
    auto* bundle = engine::Node::Create("OstrelSDKBundle", parent)->AddComponent<OstrelSDKBundleBehaviour>();
    EXPECT_FALSE(bundle->IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "root of the scene"));
    EXPECT_FALSE(log.Contains("Initializing GDPR"));
    try {
        bundle->Startup();
        // Reached only if Startup returns normally. The try block is used in place of EXPECT_THROW
        // so that the message can be checked as well.
        ADD_FAILURE() << "no exception";
    } catch (const OstrelSDKBundleException& error) {
        EXPECT_NE(std::string(error.what()).find("root"), std::string::npos);
    }
}

TEST_F(StartupTest, AMalformedSettingsFieldKeepsItsDefaultAndIsLogged) {
    // Text in a numeric field spoils that field alone: it stays at 0, and the valid flag after it
    // is still read.
    const auto parsed =
        SDKBundleSettings::Parse(R"({"interstitialIntervalTime": "soon", "enableFPS": true})", "test");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->interstitialIntervalTime, 0.0f);
    EXPECT_TRUE(parsed->enableFPS);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "interstitialIntervalTime"));
    // Valid JSON that is not an object gives no settings at all, in contrast to a single bad
    // field.
    EXPECT_FALSE(SDKBundleSettings::Parse("[1, 2]", "test").has_value());
    // The packaged record loads and holds the hold-off and spacing the ads layer uses.
    const auto packaged = SDKBundleSettings::Load();
    ASSERT_TRUE(packaged.has_value());
    EXPECT_TRUE(packaged->enableOpenIntervalTime);
    // Must be above zero, since a spacing of 0 would put no time between two interstitials.
    EXPECT_GT(packaged->interstitialIntervalTime, 0.0f);
    EXPECT_FALSE(packaged->androidRewardUnitId.empty());
}

} // namespace
