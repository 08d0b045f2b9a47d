// The battle scene's content: it loads cleanly, holds every object the director and the turn code
// look up by name, and fills every reference of the director once the director type exists.

#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using platform::SceneObject;

// Loads Level1 once per test and reports how long the load took.
struct Level1 : ::testing::Test {
    // Asserts nothing, so that LoadsWithoutErrors can list the errors itself; the other tests
    // check loaded before they touch the scene.
    void SetUp() override {
        const auto begin = std::chrono::steady_clock::now();
        loaded = world.engine->loadSceneNow("Level1", errors);
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin);
        // The time is printed for the reader and has no limit, so a slow machine does not fail the
        // tests.
        std::cout << "Level1 load: " << ms.count() << " ms, " << world.scene().objectCount() << " objects\n";
    }

    // "Root/child/grandchild": the first root-level match of the first part, then child paths.
    SceneObject* find(const std::string& path) {
        // For "Canvas/panelShop" the root is "Canvas" and the rest is "panelShop". Without a slash
        // this is npos, and the substr below takes the whole name.
        const auto slash = path.find('/');
        platform::Ref<SceneObject> root = world.scene().findIncludingInactive(path.substr(0, slash));
        // Must come before the child lookup: with npos, slash + 1 wraps to 0 and the root's own
        // name would be searched for among its children.
        if (!root || slash == std::string::npos)
            return root.get();
        platform::Transform* t = root->transform().find(path.substr(slash + 1));
        // A missing child gives null, just as a missing root does, so callers need one check.
        return t ? &t->object() : nullptr;
    }

    testing_support::TestWorld world;
    std::vector<std::string> errors;
    bool loaded = false;
};

TEST_F(Level1, LoadsWithoutErrors) {
    // Does not stop the test on failure, so the loop below still reports each load error.
    EXPECT_TRUE(loaded);
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(world.engine->activeSceneName(), "Level1");
}

// Builds one table of paths and component type names, partly by hand and partly in loops, then
// looks up each row through find. Names are matched as they are spelled in the scene, odd
// spellings included, so a renamed object has to be renamed here as well.
TEST_F(Level1, HoldsEveryNamedObjectWithItsComponent) {
    ASSERT_TRUE(loaded);
    struct Expected {
        std::string path;      // object name, or a path from a uniquely named object
        std::string component; // a component it must carry; empty: just exist
    };
    std::vector<Expected> table = {
        {"SceneManager", ""},
        {"Main Camera", "Camera"},
        {"Canvas", "Canvas"},
        {"Terrain", "BoxCollider"},
        {"BarrierHalfScene", "BoxCollider"},
        {"ScrollAndPinch", ""},
        {"cameraRotationPivot/VcamRotate", "VirtualCamera"},
        {"M4playerAirportDeathTarget", "BoxCollider"},
        {"M10TriggerColliderEnemyGroup2", "BoxCollider"},
        {"holelBuilding", "BoxCollider"},
        {"churchBuilding", "BoxCollider"},
        {"domPomeshekaBilding", "BoxCollider"},
        {"shlakBaum1", "BoxCollider"},
        {"shlakBaum2", "BoxCollider"},
        {"Hammer1", "Rigidbody"},
        {"EnemyTank1", "Rigidbody"},
        {"EnemyTank2", "Rigidbody"},
        {"Coordinate Enemy Base", ""},
        {"shturval", "Image"},
        {"sliderRotate", "Slider"},
        {"sliderMove", "Slider"},
    };
    // Both player planes need the same set of parts as direct children of the plane.
    for (const char* plane : {"PlayerPlane1", "PlayerPlane2"}) {
        table.push_back({plane, "Rigidbody"});
        table.push_back({std::string(plane) + "/propeller", ""});
        table.push_back({std::string(plane) + "/PointLight", ""});
        table.push_back({std::string(plane) + "/ElectricitySphere", "ParticleEffect"});
        table.push_back({std::string(plane) + "/myFlameThrower_new", "ParticleEffect"});
        table.push_back({std::string(plane) + "/myFire1_Small", "ParticleEffect"});
    }
    // Each panel has to sit directly under Canvas; one moved into another panel would no longer be
    // found by this path.
    for (const char* panel : {"panelShop",
                              "panelInfoBottom",
                              "panelMissionFailed",
                              "panelControl",
                              "panelGiftMoney100",
                              "panelNoAmmo",
                              "panelShowInterstitial",
                              "panelCenterBlue",
                              "panelTitri",
                              "panelDarkIn",
                              "panelDarkOut",
                              "panelShowNewRankPromt",
                              "panelM4AirportTurretControl",
                              "panelM4AirportMissleControl",
                              "panelNoInternet",
                              "panelShowRewardedMoney",
                              "panelM2BarrelsCount",
                              "PanelBonusMission",
                              "panelMission5Info2",
                              "panelM2PromtHint",
                              "panelNewRank",
                              "panelLevelMenu"})
        table.push_back({std::string("Canvas/") + panel, "UiRect"});
    // Two panels for each of the ten missions, 20 rows in all.
    for (int n = 1; n <= 10; ++n) {
        table.push_back({"Canvas/panelMission" + std::to_string(n) + "Info", "UiRect"});
        table.push_back({"Canvas/panelMission" + std::to_string(n) + "Completed", "UiRect"});
    }
    for (const char* cam : {"vCam_Free",
                            "vCam_PlayerPlane1",
                            "vCam_PlayerPlane2",
                            "vCam_EnemyPlane1",
                            "vCam_EnemyPlane2",
                            "vCam_EnemyPlane3",
                            "vCam_EnemyPlane4",
                            "vCam_PlayerCrahedPlaneFollow",
                            "vCam_EnemyHammer1_1",
                            "vCam_EnemyHammer1_2",
                            "vCam_EnemyHammer1_4",
                            "vCam_EnemyHammer1_6",
                            "vCam_EnemyTank1_1",
                            "vCam_EnemyTank1_2",
                            "vCam_EnemyTank1_3",
                            "vCam_EnemyTank2_1",
                            "vCam_EnemyTank2_2",
                            "vCam_EnemyTank2_3",
                            "vCam_EnemyTank2_4",
                            "vCam_Church",
                            "vCam_Player_Plane_Bomb",
                            "vCam_Intro_Mission",
                            "vCam_Intro_Mission1_Anim1",
                            "vCam_Intro_Mission1_Anim2",
                            "vCam_Intro_Mission1_Anim3",
                            "vCamM2B1",
                            "vCamM4Turret",
                            "vCamM4RocketTurret",
                            "vCamM4Wave1Intro",
                            "vCamM4Wave2Intro",
                            "vCamM4Wave3Intro",
                            "vCamM5Intro",
                            "vCam_M6Animation",
                            "vCam_M8Plant",
                            "vCam_M8PlantShake",
                            "vCam_M9HeliPad",
                            "vCam_M10AnimationGroup1",
                            "vCam_M10AnimationGroup2",
                            "M10VCam1",
                            "VCamFollowRocket"})
        table.push_back({cam, "VirtualCamera"});
    // Three prefixes with the numbers 1 to 4 give 12 cameras, for example vCam_M9EnemyHeli3.
    for (int n = 1; n <= 4; ++n)
        for (const char* prefix : {"vCam_M6EnemyPlane", "vCam_M8EnemyPlane", "vCam_M9EnemyHeli"})
            table.push_back({prefix + std::to_string(n), "VirtualCamera"});
    for (int n = 1; n <= 8; ++n)
        table.push_back({"vCam_M10EnemyL39_" + std::to_string(n), "VirtualCamera"});

    for (const Expected& e : table) {
        SCOPED_TRACE(e.path);
        SceneObject* o = find(e.path);
        // The first missing object ends the test, while a missing component below is noted and the
        // loop goes on.
        ASSERT_NE(o, nullptr) << "missing";
        if (!e.component.empty()) {
            EXPECT_NE(o->getComponent(e.component), nullptr) << "has no " << e.component;
        }
    }
}

// Pins the physics and slider values that the feel of a turn depends on. They work together:
// changing a mass, a drag or a slider range alone changes how far a plane flies or turns for the
// same slider position.
TEST_F(Level1, PlanesAndSlidersHaveTheirTuning) {
    ASSERT_TRUE(loaded);
    using C = platform::RigidbodyConstraints;
    for (const char* name : {"PlayerPlane1", "PlayerPlane2"}) {
        SCOPED_TRACE(name);
        SceneObject* plane = find(name);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->tag(), "Player");
        const auto* body = plane->getComponent<platform::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // One unit of the rotation slider turns the plane by about one degree, as the enemy's turns
        // are counted; a full thrust flies about 100 m and slows to 0.5 m/s in about 3 s.
        EXPECT_FLOAT_EQ(body->mass, 20.0f);
        // With this drag a plane starting at v m/s coasts about v / 2 metres: 200 m/s gives 100 m,
        // and it takes ln(400) / 2, about 3 s, to fall to 0.5 m/s.
        EXPECT_FLOAT_EQ(body->drag, 2.0f);
        EXPECT_FLOAT_EQ(body->angularDrag, 28.3f);
        EXPECT_FALSE(body->useGravity);
        // A kinematic body would not answer to forces or drag, and the tuning above would have no
        // effect.
        EXPECT_FALSE(body->isKinematic);
        // Compared as a whole, so an extra frozen axis fails as well as a missing one. What stays
        // free is movement in x and z and the turn about the vertical axis.
        EXPECT_EQ(body->constraints, C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ);
        // With y frozen and gravity off, the starting height is also the flight height, which the
        // ground has to stay below.
        EXPECT_NEAR(plane->transform().position().y, 50.0f, 1e-4f);
    }

    struct Range {
        const char* name;
        float min, max;
    };
    // Rotation is symmetric, up to 120 to either side. Movement starts at 0, so the slider cannot
    // ask for a backward thrust.
    for (const Range& r : {Range{"sliderRotate", -120, 120}, Range{"sliderMove", 0, 200}}) {
        SCOPED_TRACE(r.name);
        SceneObject* o = find(r.name);
        ASSERT_NE(o, nullptr);
        const auto* slider = o->getComponent<platform::Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->minValue, r.min);
        EXPECT_FLOAT_EQ(slider->maxValue, r.max);
        // Whole numbers make the values step by 1, so the rotation slider has 241 positions.
        EXPECT_TRUE(slider->wholeNumbers);
    }
}

// Only once the director type is part of the game: the scene then carries it on "SceneManager".
TEST_F(Level1, DirectorHasEveryReferenceFilled) {
    // Looks the type up by name, so this test does not need the director's header and can be
    // skipped when the type is absent.
    const platform::TypeInfo* info = platform::Registry::instance().find("Scene1Manager");
    if (!info)
        GTEST_SKIP() << "Scene1Manager is not registered";
    ASSERT_TRUE(loaded);
    SceneObject* manager = find("SceneManager");
    ASSERT_NE(manager, nullptr);
    const platform::Component* director = manager->getComponent("Scene1Manager");
    ASSERT_NE(director, nullptr);

    // Names are collected and reported together, so one run shows all the gaps.
    std::vector<std::string> empty;
    for (const platform::FieldInfo& f : info->fields) {
        // Reads the field in its saved form, in which a reference that points at nothing is null.
        const platform::json value = f.write(*director);
        // Makes no exception for references that a load may leave out: in the shipped scene those
        // have to be filled too.
        const bool isReference = f.kind == "object reference" || f.kind == "component reference";
        if (isReference && value.is_null())
            empty.push_back(f.name);
        if (f.kind == "array") {
            // An array counts as incomplete when it has no items or when one of them is null, so
            // both [] and [a, null] are reported.
            bool hole = value.empty();
            for (const platform::json& item : value)
                hole = hole || item.is_null();
            // The brackets in the report tell a gap in an array from an empty single reference.
            if (hole)
                empty.push_back(f.name + "[]");
        }
    }
    EXPECT_TRUE(empty.empty()) << "empty: " << ::testing::PrintToString(empty);
}

// Each objective panel's button leads to its mission's intro end (mission 5's through its second page)
// and its bonus button to the bonus panel; the failure panel's replay to the reload.
TEST_F(Level1, PanelButtonsCallTheDirector) {
    if (!platform::Registry::instance().find("Scene1Manager"))
        GTEST_SKIP() << "Scene1Manager is not registered";
    ASSERT_TRUE(loaded);
    struct Binding {
        std::string button, operation;
    };
    // The rows that do not follow the common naming: mission 4's operation has WAVE1 in its name,
    // and mission 5 goes through a second page before its intro ends.
    std::vector<Binding> table = {
        {"Canvas/panelMission4Info/buttonMission4Start", "setState_INTRO_MISSION4_WAVE1_End"},
        {"Canvas/panelMission5Info/buttonMission5Next", "showPanelMission5Info2"},
        {"Canvas/panelMission5Info2/buttonMission5Start", "setState_INTRO_MISSION5_End"},
        {"Canvas/panelMission5Info2/buttonMission5Info2Bonus", "showPanelBonusMission"},
        {"Canvas/panelMissionFailed/panelMissionFailed_buttonReplay",
         "setState_MISSION_UNIVERSAL_FAILED_End"},
    };
    // For mission 1 this adds buttonMission1Start with setState_INTRO_MISSION1_End and
    // buttonMission1Bonus. Missions 4 and 5 get only the bonus row here, as their other buttons
    // are listed above.
    for (int n = 1; n <= 10; ++n) {
        const std::string panel =
            "Canvas/panelMission" + std::to_string(n) + "Info/buttonMission" + std::to_string(n);
        if (n != 4 && n != 5)
            table.push_back({panel + "Start", "setState_INTRO_MISSION" + std::to_string(n) + "_End"});
        table.push_back({panel + "Bonus", "showPanelBonusMission"});
    }
    SceneObject* manager = find("SceneManager");
    ASSERT_NE(manager, nullptr);
    for (const Binding& b : table) {
        SCOPED_TRACE(b.button);
        SceneObject* o = find(b.button);
        ASSERT_NE(o, nullptr);
        const auto* button = o->getComponent<platform::Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one call: a second binding on the same button would run as well when it is
        // pressed.
        ASSERT_EQ(button->onClick.size(), 1u);
        // Compares the name only; whether the director has an operation of that name is not tested
        // here.
        EXPECT_EQ(button->onClick[0].operation, b.operation);
        ASSERT_TRUE(button->onClick[0].target);
        // The target is a component, so its owner is compared by address: a director on some other
        // object would not pass.
        EXPECT_EQ(&button->onClick[0].target->object(), manager);
    }
}

// The first seconds of a battle: start-up finds everything it reaches for, and no component asks
// for a content file that is not there.
TEST_F(Level1, StartsWithoutContentOrStartUpComplaints) {
    ASSERT_TRUE(loaded);
    world.store();
    // Drops the lines written during the load, so that the check at the end sees only what
    // start-up and the first two seconds report.
    world.log.clear();
    world.run(0.5);
    // The fade-in panel covers the start, half faded, and closes itself at the end of its clip.
    platform::Ref<platform::SceneObject> fade = world.scene().find("panelDarkOut");
    ASSERT_TRUE(fade);
    // The fourth colour component is the opacity. The wide range below allows for the exact frame
    // on which the 0.5 s end.
    const float alpha = fade->getComponent<platform::Image>()->color.w;
    EXPECT_GT(alpha, 0.1f);
    EXPECT_LT(alpha, 0.9f);
    world.run(1.5);
    // Two seconds after the start the panel must no longer be found by this lookup.
    EXPECT_FALSE(world.scene().find("panelDarkOut"));
    for (const platform::LogLine& line : world.log.sink().lines()) {
        // Only lines with one of these two markers fail the test; other log output is allowed.
        // Changing the wording of either marker where it is logged would leave this check passing
        // without testing anything.
        const bool contentProblem = line.text.find("CONTENT:") != std::string::npos;
        const bool missingReference = line.text.find("start-up:") != std::string::npos;
        EXPECT_FALSE(contentProblem || missingReference) << line.text;
    }
}

// A damaged clip of a tank's turn stops the load with the scene's place and the clip's key, instead
// of a turn that waits for the clip's last event for ever.
TEST(Level1DamagedContent, ABadTankClipFailsTheLoadNamingBothFiles) {
    namespace fs = std::filesystem;
    const fs::path real = SKYTURN_CONTENT_DIR;
    // Declared before the world below, so the directory outlives the engine that reads from it.
    testing_support::TempDir copy;
    // Rebuilds the content tree with real directories and links to the files. A directory is
    // visited before what it holds, so the target's parent is there when a link is made. The clip
    // to be damaged gets no link, because writing through one would change the real content.
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
        const fs::path target = copy.path() / fs::relative(entry.path(), real);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().filename() != "Tank1_HOD1.json")
            fs::create_symlink(entry.path(), target);
    }
    std::ifstream in(real / "clips" / "Tank1_HOD1.json");
    std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The assertion guards the edit: if the key were spelled or spaced differently, the clip would
    // stay intact and the test would prove nothing.
    const std::size_t at = clip.find("\"length\":");
    ASSERT_NE(at, std::string::npos);
    // The value runs to the next comma or closing brace. Replacing just that part, for example 6
    // with "six", keeps the file valid JSON, so the load fails on the type of the value and not on
    // parsing.
    const std::size_t end = clip.find_first_of(",}", at);
    clip.replace(at, end - at, "\"length\": \"six\"");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the world opens it.
    std::ofstream(copy.path() / "clips" / "Tank1_HOD1.json") << clip;

    testing_support::TestWorld world(copy.path());
    std::vector<std::string> errors;
    EXPECT_FALSE(world.engine->loadSceneNow("Level1", errors));
    // One damaged value must give one error, with no further errors following from it.
    ASSERT_EQ(errors.size(), 1u);
    // The whole text is compared, so it leads from the scene part through object, component and
    // state to the clip file and its key. The index counts from 0: components[1] is the second
    // component of EnemyTank1.
    EXPECT_EQ(errors[0], "scenes/Level1/enemies.json: object 'EnemyTank1': key 'components[1].states': state "
                         "'Tank1 HOD1': clip 'Tank1_HOD1' cannot be played (clips/Tank1_HOD1.json: key "
                         "'length': expected a number of seconds above 0)");
}

} // namespace
