#pragma once
// The real battle scene for the turn tests: Level1 loaded into the world with a store, start-up run.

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

} // namespace testing_support
