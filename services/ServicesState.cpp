/*
 * Resets the services' shared state one service at a time; queued main-thread work is dropped
 * without being run, after the close event's handlers are gone.
 */
#include "services/ServicesState.h"

#include "services/MainThread.h"
#include "services/OstrelGames/AdsHandler.h"
#include "services/OstrelGames/AnalyticsManager.h"
#include "services/RateUtils.h"
#include "services/SDKBundle.h"

void ResetServicesState() {
    SDKBundle::SetSettings(std::nullopt);
    OstrelGames::Bundles::Internal::Analytics::AnalyticsManager::Reset();
    OstrelGames::Bundles::Internal::AdsHandler::OnInterCloseEvent().Clear();
    MainThread::Discard();
    RateUtils::Reset();
}
