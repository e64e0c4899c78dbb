#pragma once
// The consent form service asked before ads may be requested. On the desktop SimulatedConsentService
// stands in: it keeps its answer in the preference store, so a player asked once is not asked again,
// and it answers on the main thread in the frame after a request. Updates and forms can be made to
// fail.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace OstrelGames::Bundles::Internal::GDPR {

enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

using ConsentCallback = std::function<void(std::optional<std::string> error)>;

class IConsentService {
public:
    virtual ~IConsentService() = default;
    virtual ConsentStatus Status() const = 0;
    virtual void RequestInfoUpdate(ConsentCallback done) = 0;
    virtual void LoadAndShowFormIfRequired(ConsentCallback done) = 0;
};

class SimulatedConsentService final : public IConsentService {
public:
    static constexpr const char* STATUS_KEY = "SimulatedConsentStatus";

    ConsentStatus Status() const override;
    void RequestInfoUpdate(ConsentCallback done) override;
    void LoadAndShowFormIfRequired(ConsentCallback done) override;

    // Whether the player's region needs a consent form at all.
    bool formRequired = true;
    // What the player answers on the form.
    ConsentStatus answer = ConsentStatus::Obtained;
    bool failUpdate = false;
    bool failForm = false;
    int UpdateRequests() const { return m_updates; }
    int FormsShown() const { return m_forms; }

private:
    void SetStatus(ConsentStatus status) const;
    int m_updates = 0;
    int m_forms = 0;
    // Answers still queued when the service goes away are dropped.
    std::shared_ptr<SimulatedConsentService*> m_self = std::make_shared<SimulatedConsentService*>(this);

public:
    SimulatedConsentService() = default;
    SimulatedConsentService(const SimulatedConsentService&) = delete;
    SimulatedConsentService& operator=(const SimulatedConsentService&) = delete;
    ~SimulatedConsentService() override { *m_self = nullptr; }
};

} // namespace OstrelGames::Bundles::Internal::GDPR
