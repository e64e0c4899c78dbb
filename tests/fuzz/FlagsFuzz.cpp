// The command line: the input split at NUL bytes into arguments.

#include "FuzzTarget.h"

#include "app/Options.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    constexpr size_t MAX_ARGS = 64;
    std::vector<std::string> args{"forest-factory"};
    std::string current;
    for (char c : fuzz::Text(data, size)) {
        if (c != '\0') {
            current.push_back(c);
            continue;
        }
        args.push_back(current);
        current.clear();
        // Stops at 65 entries, the program name and 64 arguments, so a long run of NUL bytes
        // cannot grow the list without end.
        if (args.size() > MAX_ARGS)
            break;
    }
    // The piece after the last NUL is an argument too, even when empty, so an empty input still
    // gives one empty argument.
    if (args.size() <= MAX_ARGS)
        args.push_back(current);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // The list ends with a null pointer as in main. From here on args must not change, since argv
    // points into its strings.
    argv.push_back(nullptr);
    Options options;
    const auto exit = ParseOptions(static_cast<int>(args.size()), argv.data(), options);
    if (exit && *exit != 0 && *exit != 2)
        fuzz::Broken("a command line ends with a status other than 0 or 2");
    if (!exit && options.benchmark && options.frames && *options.frames > 10'000'000)
        fuzz::Broken("--benchmark accepted more frames than its bound");
    if (!exit && !(options.dt > 0))
        fuzz::Broken("a frame step that is not positive was accepted");
    return 0;
}
