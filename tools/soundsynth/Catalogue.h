#pragma once
// The list of sounds the synthesiser writes, and how each one is finished.

#include "Dsp.h"

#include <string_view>
#include <vector>

namespace soundsynth {

struct Recipe {
    const char* name;      // file name without .wav, as the game asks for it
    Buffer (*make)();      // raw samples
    bool loop;             // loops get no fades: their ends already join
    double fadeInSeconds;  // one-shots only
    double fadeOutSeconds; // one-shots only
};

const std::vector<Recipe>& catalogue();
const Recipe* findRecipe(std::string_view name);

// The finished sound, ready to encode.
Buffer render(const Recipe& recipe);

} // namespace soundsynth
