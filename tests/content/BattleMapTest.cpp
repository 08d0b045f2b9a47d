// The battle map as the missions need it: flat ground wherever a mission puts something down or a
// plane starts, no ground reaching the planes' flight height, water over the river, and a mesh
// file for every mesh name the game's content may use.

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/TerrainCollider.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts the whole Level1 battle for each test and keeps its ground collider, which answers height
// queries at a given x and z.
struct BattleMap : ::testing::Test {
    void SetUp() override {
        testing_support::startLevel1(world);
        if (platform::Ref<platform::SceneObject> t = world.scene().findIncludingInactive("Terrain"))
            terrain = t->getComponent<platform::TerrainCollider>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use terrain
        // without checking it again.
        ASSERT_NE(terrain, nullptr) << "the Terrain object carries no TerrainCollider";
    }

    testing_support::TestWorld world;
    platform::TerrainCollider* terrain = nullptr;
};

// Takes one height at each place and allows half a unit either way from 0. The ground around the
// point is not sampled, so a wide building needs more than this test to be sure of level ground
// under its corners.
TEST_F(BattleMap, GroundIsFlatWhereMissionsPutThingsDown) {
    // World coordinates on the ground plane. A place that moves in the scene or in a mission has
    // to be moved here too, as nothing links this list to them.
    struct Place {
        const char* what;
        float x, z;
    };
    const std::vector<Place> places = {
        {"runway middle", -525, -20},
        {"runway south end", -525, -165},
        {"runway north end", -525, 125},
        {"control tower", -570, 40},
        {"hangar", -570, -60},
        {"airfield turret", -480, 40},
        {"missile turret", -480, -80},
        {"town high street", -380, 0},
        {"hotel", -340, 285},
        {"church", -215, 165},
        {"landowner's house", -270, -264},
        {"barrier north", -200, 285},
        {"barrier south", -200, -250},
        {"jeep start", -120, 285},
        {"tank 1 start", -120, 165},
        {"tank 2 start", -120, -250},
        {"tunnel portal", 95, -200},
        {"convoy tanks", 400, -200},
        {"chemical plant", 410, 394},
        {"plant barrels", 385, 360},
        {"enemy base helipad", 300, -150},
        {"enemy runway", 600, 0},
        {"launch pad", 720, 200},
        {"enemy base coordinates", 740, -150},
        {"mission 2 barrel", -280, -150},
        {"mission 7 barrel", 280, 150},
        {"mission 7 barrel", 420, 80},
        // every start position of the player's planes
        {"mission 1 start", -508, -15},
        {"mission 3 start", -508, 0},
        {"mission 3 start", -508, -40},
        {"mission 5 start", -287, 0},
        {"mission 5 start", -287, -40},
        {"mission 6 start", 60, 0},
        {"mission 6 start", 60, -40},
        {"mission 10 start", 423, -113},
        {"mission 10 start", 423, -142},
    };
    for (const Place& p : places)
        EXPECT_NEAR(terrain->heightAt(p.x, p.z), 0.0f, 0.5f)
            << p.what << " at (" << p.x << ", " << p.z << ")";
}

// Samples a grid with a step of 5, which gives 281 by 181 points. A peak narrower than the step
// can fall between them.
TEST_F(BattleMap, GroundStaysBelowTheFlightHeightWherePlanesFly) {
    // Starts far below any real ground, so the first sample replaces it; the position is kept for
    // the failure message.
    float highest = -1e9f, atX = 0, atZ = 0;
    for (float x = -600; x <= 800; x += 5)
        for (float z = -400; z <= 500; z += 5)
            if (const float h = terrain->heightAt(x, z); h > highest)
                highest = h, atX = x, atZ = z;
    // The player's planes fly at height 50, so this limit leaves them at least 10 units of air
    // over the sampled ground.
    EXPECT_LT(highest, 40.0f) << "highest ground at (" << atX << ", " << atZ << ")";
}

TEST_F(BattleMap, WaterCoversTheRiver) {
    for (const char* name : {"water1", "water2", "water3"}) {
        platform::Ref<platform::SceneObject> water = world.scene().findIncludingInactive(name);
        ASSERT_TRUE(water) << name;
        const glm::vec3 at = water->transform().position();
        // Half the size of the surface, taking the water mesh as one unit across at scale 1. A
        // mesh of another size would make the loops below scan the wrong area.
        const glm::vec3 half = water->transform().lossyScale() * 0.5f;
        // Somewhere across each surface the river bed lies below the water, all along its length
        // (the river runs out in the last few metres of the outer surfaces).
        for (float z = at.z - half.z + 20; z <= at.z + half.z - 20; z += 10) {
            // Reset for each z, so every slice across the river has to be deep enough by itself.
            float deepest = 1e9f;
            for (float x = at.x - half.x; x <= at.x + half.x; x += 2)
                deepest = std::min(deepest, terrain->heightAt(x, z));
            // One point more than 1 unit below the surface is enough for a slice, so the banks may
            // rise out of the water.
            EXPECT_LT(deepest, at.y - 1.0f) << name << ": no river under the water at z " << z;
        }
    }
    // The boat floats on it.
    platform::Ref<platform::SceneObject> boat = world.scene().findIncludingInactive("M5enemyBoat");
    ASSERT_TRUE(boat);
    const glm::vec3 b = boat->transform().position();
    // Checks the ground under the boat's middle and 10 units to either side along z. The limit is
    // a world height, not a depth below the water.
    for (float dz : {-10.0f, 0.0f, 10.0f})
        EXPECT_LT(terrain->heightAt(b.x, b.z + dz), -2.0f) << "the boat runs aground at z " << b.z + dz;
}

// Needs no scene and only asks whether each file is there, so a file with broken contents still
// passes. The list is kept by hand: a mesh name new to the content has to be added.
TEST(BattleMeshes, EveryMeshNameHasAFile) {
    const std::filesystem::path dir = std::filesystem::path(SKYTURN_CONTENT_DIR) / "meshes";
    for (const char* name :
         {"PlayerPlane",   "PlayerPropeller", "EnemyPlane",  "EnemyPropeller", "L39",        "Helicopter",
          "HeliMainRotor", "HeliTailRotor",   "Jeep",        "Tank",           "TankTurret", "TankGun",
          "RiverBoat",     "BoatTurret",      "Drone",       "Barrel",         "Truck",      "AirportTurret",
          "MissileTurret", "Missile",         "Rocket",      "BigRocket",      "Bomb",       "Bullet",
          "Coordinates",   "Hotel",           "Church",      "LandownerHouse", "House",      "Hangar",
          "ControlTower",  "Barrier",         "Crane",       "SmokeStack",     "PlantHall",  "Tunnel",
          "Helipad",       "LaunchPad",       "StreetLight", "RunwayLight",    "Tree",       "Pine",
          "Rock",          "Stone",           "Cloud",       "WaterPlane",     "Cube"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / (std::string(name) + ".json"))) << name;
}

} // namespace
