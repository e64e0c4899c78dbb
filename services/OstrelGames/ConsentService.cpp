/*
 * Simulates a consent service: the status is a number in the preference store, and answers are
 * posted to the main thread. An update sets Required or NotRequired, and the form then replaces
 * Required with the player's answer.
 */
#include "services/OstrelGames/ConsentService.h"

#include "save/LocalSave.h"
#include "services/MainThread.h"

namespace OstrelGames::Bundles::Internal::GDPR {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Required:
        return "REQUIRED";
    case ConsentStatus::NotRequired:
        return "NOT_REQUIRED";
    case ConsentStatus::Obtained:
        return "OBTAINED";
    case ConsentStatus::Unknown:
        break;
    }
    return "UNKNOWN";
}

ConsentStatus SimulatedConsentService::Status() const {
    const int stored = LocalSave::GetInt(STATUS_KEY, 0);
    // A missing entry reads as 0, Unknown, and so does a number such as 7, so the cast yields a
    // named status.
    if (stored < 0 || stored > 3)
        return ConsentStatus::Unknown;
    return static_cast<ConsentStatus>(stored);
}

void SimulatedConsentService::SetStatus(ConsentStatus status) const {
    LocalSave::SetInt(STATUS_KEY, static_cast<int>(status));
}

void SimulatedConsentService::RequestInfoUpdate(ConsentCallback done) {
    ++m_updates;
    MainThread::EnsurePump();
    // Copied now, so changing failUpdate later does not alter this answer; formRequired is read
    // when the answer runs.
    const bool fail = failUpdate;
    MainThread::Post([self = m_self, fail, done = std::move(done)] {
        // The shared slot outlives the service, whose destructor nulls it; done is then not
        // called.
        if (!*self)
            return;
        if (fail) {
            done("Consent information update failed (simulated)");
            return;
        }
        const SimulatedConsentService& service = **self;
        // Obtained is kept, so a later update does not ask the player again.
        if (service.Status() != ConsentStatus::Obtained)
            service.SetStatus(service.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired);
        done(std::nullopt);
    });
}

void SimulatedConsentService::LoadAndShowFormIfRequired(ConsentCallback done) {
    MainThread::EnsurePump();
    // This answer uses no member, so it needs no check of the slot.
    if (Status() != ConsentStatus::Required) {
        MainThread::Post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    ++m_forms;
    const bool fail = failForm;
    MainThread::Post([self = m_self, fail, done = std::move(done)] {
        if (!*self)
            return;
        if (fail) {
            done("Consent form could not be shown (simulated)");
            return;
        }
        (*self)->SetStatus((*self)->answer);
        done(std::nullopt);
    });
}

} // namespace OstrelGames::Bundles::Internal::GDPR
