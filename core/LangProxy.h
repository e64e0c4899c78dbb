#pragma once
// Sits on a text element, remembers which language key (and format arguments) it shows, and shows
// the translation again whenever the language changes.

#include "config/CompositeFormat.h"
#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "engine/scene/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

class LangProxy : public engine::Component {
public:
    std::string key;                                 // set on the template; empty: the text itself
    std::string langKey;                             // the key in use
    std::optional<std::vector<FormatArg>> langValue; // format arguments, when the text has them
    bool isDynamic = false;                          // the key was given by code
    engine::Text* txt = nullptr;

    void OnLangChange(MsgArgs args);
    // Template fields: {"key": "..."}.
    std::string ReadFields(const nlohmann::json& fields);
    // Shows langKey translated (and formatted with langValue) on the text element.
    void Refresh();

protected:
    // Template fields arrive after Awake, so the text is bound when it is first enabled.
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool m_bound = false;
    Subscriptions m_subscriptions;
};
