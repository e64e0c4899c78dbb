/*
 * Fills a window's settings from a JSON object: one FieldReader wraps the object, each call names
 * a key and hands over the member to fill, and the text choices go through two name tables that
 * turn words into enum values.
 */
#include "ui/WindowInfo.h"

#include "engine/assets/FieldReader.h"

namespace {

// These spellings are what templates contain, so renaming one here breaks the templates that use
// it.
const engine::FieldReader::Names<WindowType> WINDOW_TYPES = {{"Normal", WindowType::Normal},
                                                             {"Modal", WindowType::Modal},
                                                             {"Tips", WindowType::Tips},
                                                             {"System", WindowType::System}};

// Serves both the opening and the closing animation, so a name added here becomes valid for both
// keys.
const engine::FieldReader::Names<OpenAnimType> ANIM_TYPES = {{"None", OpenAnimType::None},
                                                             {"Position", OpenAnimType::Position},
                                                             {"Scale", OpenAnimType::Scale},
                                                             {"Alpha", OpenAnimType::Alpha},
                                                             {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
                                                             {"Custom", OpenAnimType::Custom}};

} // namespace

std::string WindowInfo::ReadFields(const nlohmann::json& fields) {
    engine::FieldReader f(fields);
    f.ReadEnum("windowType", windowType, WINDOW_TYPES);
    f.ReadEnum("openAnimType", openAnimType, ANIM_TYPES);
    f.ReadEnum("closeAnimType", closeAnimType, ANIM_TYPES);
    // The last two arguments are the bounds handed to the reader, here 0 to 60.
    f.Read("animTime", animTime, 0.0f, 60.0f);
    f.Read("closeOnEmpty", closeOnEmpty);
    f.Read("mask", mask);
    f.Read("defaultPos", defaultPos);
    f.Read("openPos", openPos);
    f.Read("inEaseType", inEaseType, 0, 35);
    f.Read("outEaseType", outEaseType, 0, 35);
    f.Read("group", group);
    f.Read("closeOnBack", closeOnBack);
    // The caller gets the reader's result string, so this must come after the last read.
    return f.Finish();
}
