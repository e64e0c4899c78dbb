/*
 * Keeps a text element showing the translation of its key. The first enable finds the engine text,
 * settles langKey and subscribes to LangChange; each such message then runs Refresh, until
 * OnDestroy drops the subscription.
 */
#include "core/LangProxy.h"

#include "config/RefLanguage.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

std::string LangProxy::ReadFields(const nlohmann::json& fields) {
    if (fields.contains("key")) {
        if (!fields["key"].is_string())
            return "'key' must be text";
        key = fields["key"].get<std::string>();
    }
    return {};
}

void LangProxy::OnEnable() {
    // A second pass would take the translated text for the key and subscribe again.
    if (m_bound)
        return;
    m_bound = true;
    txt = GetNode()->GetComponent<engine::Text>();
    if (!txt)
        return;
    if (!isDynamic) {
        // The element's own text is saved as the key before Refresh overwrites it.
        langKey = !key.empty() ? key : txt->GetText();
        Refresh();
    }
    // Registered for the element's whole life, so a hidden text is right when it shows again.
    m_subscriptions.Add<&LangProxy::OnLangChange>(SendType::LangChange, this);
}

void LangProxy::OnDestroy() {
    m_subscriptions.Drop();
}

void LangProxy::OnLangChange(MsgArgs) {
    Refresh();
}

void LangProxy::Refresh() {
    if (!txt)
        return;
    if (langValue)
        txt->SetText(RefLanguage::GetValueParam(langKey, *langValue));
    else
        txt->SetText(RefLanguage::GetValue(langKey));
}
