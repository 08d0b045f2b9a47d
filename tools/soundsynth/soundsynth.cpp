// soundsynth OUTDIR [NAME...]: writes the game's sound effects and music as WAV files, every one
// in the catalogue or only those named. The same binary writes the same bytes on every run.

#include "Catalogue.h"
#include "Wav.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    using namespace soundsynth;
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundsynth OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::vector<const Recipe*> wanted;
    if (argc == 2) {
        for (const Recipe& r : catalogue()) {
            wanted.push_back(&r);
        }
    }
    for (int i = 2; i < argc; ++i) {
        const Recipe* r = findRecipe(argv[i]);
        if (r == nullptr) {
            std::fprintf(stderr, "SOUNDSYNTH: unknown sound '%s'\n", argv[i]);
            return 1;
        }
        wanted.push_back(r);
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "SOUNDSYNTH: cannot create %s: %s\n", outDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Recipes share nothing, so they render side by side; each still writes the same bytes.
    std::vector<std::string> errors(wanted.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < wanted.size(); k = next++) {
            const Recipe& r = *wanted[k];
            writeFile(outDir / (std::string(r.name) + ".wav"), encodeWav(render(r)), errors[k]);
        }
    };
    const auto threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, wanted.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back(work);
    }
    for (std::thread& t : pool) {
        t.join();
    }
    int status = 0;
    for (const std::string& error : errors) {
        if (!error.empty()) {
            std::fprintf(stderr, "SOUNDSYNTH: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
