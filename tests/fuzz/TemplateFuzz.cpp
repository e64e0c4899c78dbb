// The template parser on any bytes.

#include "FuzzTarget.h"

#include "engine/assets/Template.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    std::string error;
    const auto parsed = engine::ParseTemplate("fuzz.json", fuzz::Text(data, size), error);
    // Refusing the bytes is a normal outcome; only a refusal that leaves the error text empty
    // breaks the promise.
    if (!parsed && error.empty())
        fuzz::Broken("a template refused without a reason");
    return 0;
}
