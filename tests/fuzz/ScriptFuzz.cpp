// The script parser on any bytes: a script is either parsed or refused with a line and a reason.

#include "FuzzTarget.h"

#include "app/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    const script::Script parsed = script::ParseScript(fuzz::Text(data, size));
    if (!parsed.Ok() && parsed.error.empty())
        fuzz::Broken("a script refused without a reason");
    return 0;
}
