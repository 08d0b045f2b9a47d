/*
 * Ties sound names to the functions that synthesise them and turns a chosen entry into finished
 * samples. A caller takes an entry from the table, directly or by name, and hands it to render,
 * which runs the maker and then one of the two finishing passes from Dsp. The table is built on
 * first use and kept until the program ends, so pointers to its entries stay valid.
 */
#include "Catalogue.h"

#include "Recipes.h"

namespace soundsynth {

const std::vector<Recipe>& catalogue() {
    static const std::vector<Recipe> recipes = {
        {"bombaPadaet", bombaPadaet, false, 0.01, 0.04},
        {"bulletShoot", bulletShoot, false, 0.0005, 0.05},
        {"bulletShoot2", bulletShoot2, false, 0.0005, 0.08},
        {"electro1", electro1, false, 0.0005, 0.08},
        {"isrebPolet", isrebPolet, false, 0.1, 0.25},
        {"istrFwd", istrFwd, true, 0, 0},
        {"megaVzriv", megaVzriv, false, 0.0005, 0.5},
        {"planePike", planePike, true, 0, 0},
        {"playerAirplaneForward", playerAirplaneForward, true, 0, 0},
        {"playerAirplaneStart", playerAirplaneStart, false, 0.005, 0.08},
        {"propellerIntroAnim1", propellerIntroAnim1, true, 0, 0},
        {"puskRaketi", puskRaketi, false, 0.001, 0.2},
        {"shlagbaumDestroy", shlagbaumDestroy, false, 0.0005, 0.06},
        {"sirenaAirport", sirenaAirport, true, 0, 0},
        {"tankMotor", tankMotor, true, 0, 0},
        {"tankShoot", tankShoot, false, 0.0005, 0.2},
        {"tankTurretMove", tankTurretMove, true, 0, 0},
        {"teploZashita", teploZashita, false, 0.001, 0.15},
        {"vzrivBig1", vzrivBig1, false, 0.0005, 0.35},
        {"vzrivSmall1", vzrivSmall1, false, 0.0005, 0.2},
        {"vzrivStarogoDoma", vzrivStarogoDoma, false, 0.002, 0.3},
        {"zatvor", zatvor, false, 0.0002, 0.01},
        {"musicMenu", musicMenu, true, 0, 0},
        {"musicBattle", musicBattle, true, 0, 0},
        {"musicCompleted", musicCompleted, true, 0, 0},
        {"musicFailed", musicFailed, true, 0, 0},
    };
    return recipes;
}

const Recipe* findRecipe(std::string_view name) {
    // Linear search for an exact, case-sensitive match; an unknown name gives null, which the
    // caller must check before passing the result to render.
    for (const Recipe& r : catalogue()) {
        if (name == r.name) {
            return &r;
        }
    }
    return nullptr;
}

Buffer render(const Recipe& recipe) {
    Buffer b = recipe.make();
    if (recipe.loop) {
        // The fade times are not read on this path, so the zeros in the loop rows have no effect.
        finishLoop(b);
    } else {
        finishOneShot(b, recipe.fadeInSeconds, recipe.fadeOutSeconds);
    }
    return b;
}

} // namespace soundsynth
