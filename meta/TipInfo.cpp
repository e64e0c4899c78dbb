/*
 * Supplies the default tip icon and builds the save keys, such as "TIP_GUIDE_KEY_3".
 */
#include "meta/TipInfo.h"

#include "config/CompositeFormat.h"

std::string TipInfo::GetIconStr(bool /*isBtnIcon*/, int /*factoryID*/) const {
    return "tip!03";
}

std::string TipInfo::GetSaveKey(std::string_view key, int id) {
    return FormatComposite("{0}_{1}", {FormatArg(key), FormatArg(id)});
}
