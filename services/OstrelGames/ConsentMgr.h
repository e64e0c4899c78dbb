#pragma once
// Gathers advertising consent and starts the ads layer, exactly once per run. From the gate date on
// the consent service is asked on every start; before it, ads start without asking.

#include "core/Singleton.h"
#include "services/OstrelGames/ConsentService.h"

#include <memory>
#include <optional>
#include <string>

namespace OstrelGames::Bundles::Internal::GDPR {

class ConsentMgr : public Singleton<ConsentMgr> {
public:
    static constexpr const char* TAG = "GDPR";
    // 14 January 2024, 00:00 UTC: the first day consent is gathered.
    static constexpr int64_t GATE_DATE_UNIX = 1705190400;

    void Init();
    bool CanRequestAds() const;
    // Starts the ads layer the first time; later calls do nothing.
    void StartAds();
    bool IsAdsStarted() const { return _isInitialized.value_or(false); }

    void SetService(std::unique_ptr<IConsentService> service) { m_service = std::move(service); }
    IConsentService& Service() const;

    std::optional<bool> _isInitialized;

private:
    friend class Singleton<ConsentMgr>;
    ConsentMgr() = default;
    void Gather();
    void Finish(const std::optional<std::string>& error);

    mutable std::unique_ptr<IConsentService> m_service;
};

} // namespace OstrelGames::Bundles::Internal::GDPR
