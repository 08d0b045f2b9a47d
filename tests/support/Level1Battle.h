#pragma once
// The real battle scene for the battle tests: Level1 loaded into the world with a store, start-up run.

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

namespace testing_support {

// The director of the loaded scene, or empty (with the load errors reported as a test failure).
inline platform::Ref<battle::Scene1Manager> startLevel1(TestWorld& world) {
    turns::registerTurnTypes();
    world.store();
    std::vector<std::string> errors;
    if (!world.engine->loadSceneNow("Level1", errors)) {
        ADD_FAILURE() << "Level1 does not load: " << (errors.empty() ? "" : errors[0]);
        return {};
    }
    world.run(0.1); // start-up
    return battle::Scene1Manager::find(world.scene());
}

// Level1 with the plane duel set up after start-up (both player planes and mission 5's enemy
// planes in the air, the player's turn): the turn tests do not depend on any mission's intro.
inline platform::Ref<battle::Scene1Manager> startLevel1Duel(TestWorld& world) {
    platform::Ref<battle::Scene1Manager> director = startLevel1(world);
    if (director && !battle::startDuel(*world.engine)) {
        ADD_FAILURE() << "Level1 has no plane duel";
        return {};
    }
    world.run(0.05);
    return director;
}

} // namespace testing_support
