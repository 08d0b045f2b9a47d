// libFuzzer main for the content loader (scripts/fuzz runs it).
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <spdlog/spdlog.h>

// The loader's own errors are what the target looks at; the log would only slow it down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const std::string problem = fuzzing::contentOnce(data, size); !problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
