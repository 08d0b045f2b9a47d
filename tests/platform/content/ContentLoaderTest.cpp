// Scene and prefab files: a good scene builds whole (hierarchy, fields, forward references,
// prefab copies with overrides, bindings); a bad one lists its problems and builds nothing.

#include "platform/content/ContentLoader.h"
#include "platform/content/SceneFilePlan.h"
#include "platform/internal/SceneInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace platform;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Two named values are enough for the content tests: "Angry" differs from Probe's default of Calm,
// so a field that was not filled shows up, and a third name such as "Sleepy" serves as the unknown
// one.
enum class Mood { Calm, Angry };
// The comma expression assigns out first and then returns true, so success and assignment go
// together. A name that matches neither spelling exactly returns false and leaves out as it was.
bool parseEnum(std::string_view s, Mood& out) {
    if (s == "Calm")
        return out = Mood::Calm, true;
    if (s == "Angry")
        return out = Mood::Angry, true;
    return false;
}

// Shared by all tests in the process, so the fixture clears it before each of its tests. Target
// and Probe append to it from awake; Other and Needy do not, so their waking leaves no trace here.
std::vector<std::string> awakeJournal; // "<object path>.<type>" in the order awake ran

// Climbs the parents and puts each name in front: for a spark two levels down, "Spark" becomes
// "Fuse/Spark" and then "Bomb2/Fuse/Spark". A root gives just its own name.
std::string pathOf(const SceneObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->object().name() + "/" + p;
    return p;
}

// The usual receiver in these tests: references of type Ref<Target> point at it, and bindings and
// clip events call its "hit". HeavyTarget inherits awake, so a heavy target also signs the journal
// with ".target".
struct Target : Component {
    static constexpr const char* typeName = "ContentTarget";
    // The strings are what content files write, so "armor" and "hit" have to match the JSON in the
    // cases below. The override case with "armour" depends on the field being spelled "armor".
    static void reflect(TypeBuilder<Target>& t) { t.field("armor", &Target::armor).op("hit", &Target::hit); }
    float armor = 0; // hit points
    int hits = 0;    // times "hit" ran
    void hit() { ++hits; }
    void awake() override { awakeJournal.push_back(pathOf(object()) + ".target"); }
};

// Adds nothing of its own; it exists to be a Target under another type name. A reference declared
// for Target has to accept it, which the Drone checks in the good scene rely on.
struct HeavyTarget : Target {
    static constexpr const char* typeName = "ContentHeavyTarget";
    static void reflect(TypeBuilder<HeavyTarget>&) {}
};

// Deliberately unrelated to Target. It gives the reference cases a component that exists on the
// object but has the wrong type for Probe's buddy field.
struct Other : Component {
    static constexpr const char* typeName = "ContentOther";
    static void reflect(TypeBuilder<Other>& t) { t.op("ping", &Other::ping); }
    void ping() {}
};

// One field of each kind a content file can set.
struct Probe : Component {
    static constexpr const char* typeName = "ContentProbe";
    // These names are the keys the JSON uses, and error texts quote them. Renaming "speed", for
    // instance, would also break the case where "sped" is expected to suggest it.
    static void reflect(TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("color", &Probe::color)
            .field("mood", &Probe::mood)
            .field("target", &Probe::target)
            .field("buddy", &Probe::buddy)
            .field("onFire", &Probe::onFire)
            .field("waypoints", &Probe::waypoints)
            .field("bombTemplate", &Probe::bombTemplate);
    }
    bool flag = false;
    int count = 0;
    float speed = 0;   // m/s
    std::string label; // shown to the player
    glm::vec3 offset{0.0f};
    glm::vec4 color{0.0f};
    Mood mood = Mood::Calm;
    // Takes an object by id or name, or a prefab by name. The same field therefore serves the
    // tests of forward references, dangling references, ambiguous names and prefab values.
    Ref<SceneObject> target;
    // Typed by component, while a file may name just the object. The loader then has to find a
    // fitting component on it, and reports "has no ContentTarget component" when there is none.
    Ref<Target> buddy;
    // Filled from a reference plus an operation name. Calling it runs that operation and returns
    // true, as the good scene checks through the hit counter.
    Call onFire;
    // Problems in an element are reported under the field's key, with the index at the start of
    // the message: a bad second entry gives key "components[0].waypoints" and message "[1]: no
    // object with id ...".
    std::vector<Ref<SceneObject>> waypoints;
    Ref<SceneObject> bombTemplate;
    bool targetSetAtAwake = false; // fields are filled before anything wakes
    void awake() override {
        // Recorded here because a check after the load could not tell a reference filled before
        // waking from one filled later.
        targetSetAtAwake = target.alive();
        awakeJournal.push_back(pathOf(object()) + ".probe");
    }
};

// A reference the scene must set.
struct Needy : Component {
    static constexpr const char* typeName = "ContentNeedy";
    // Leaving the key out and writing null both count as not set. The two cases expect the same
    // error, with the key written as "ContentNeedy.target" instead of "components[0].target".
    static void reflect(TypeBuilder<Needy>& t) { t.field("target", &Needy::target).required(); }
    Ref<SceneObject> target;
};

const std::filesystem::path kData = std::filesystem::path(SKYTURN_TEST_DATA_DIR) / "content";

// Tests that use these types call it themselves, so any of them can run alone. When several share
// a process it runs repeatedly against the same Registry, so adding a type again has to be
// harmless. HeavyTarget follows Target, which it names as its base.
void registerTestTypes() {
    Registry::instance().add<Target>();
    Registry::instance().add<HeavyTarget, Target>();
    Registry::instance().add<Other>();
    Registry::instance().add<Probe>();
    Registry::instance().add<Needy>();
}

// Puts one entry on a line for failure messages. This overload takes the plain strings that
// loadSceneNow fills in.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// The counterpart for planScene and prefab, which report structured LoadError values; text() turns
// each into the same line that loadSceneNow would give.
std::string joined(const std::vector<LoadError>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e.text() + "\n";
    return s;
}

// Paths are relative to root, and missing folders are made on the way. Opening the stream
// truncates an existing file, which the reload test uses to edit content between loads.
void writeFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        // Binary mode keeps newlines as given on every platform, so the text on disk is exactly
        // the text in the test. The temporary stream closes at the end of the statement, so the
        // file is complete before anything reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }
}

// The path is relative to o and may go several levels down, as in "Fuse/Spark". Inactive children
// are found too. A missing child throws, which ends the test with a readable message instead of a
// null dereference.
SceneObject& child(const SceneObject& o, std::string_view path) {
    Transform* t = o.transform().find(path);
    if (!t)
        throw std::runtime_error("no child " + std::string(path) + " below " + o.name());
    return t->object();
}

// The member w is built before SetUp runs, so the engine exists before the test types are
// registered. Scenes are loaded from the test bodies, by which time both are ready.
class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        awakeJournal.clear();
    }
    // Searches inactive objects as well, and throws when there is none of that name. The reference
    // belongs to the current scene, so it must not be used after another load has replaced that
    // scene.
    SceneObject& object(std::string_view name) {
        Ref<SceneObject> o = w.scene().findIncludingInactive(name);
        if (!o)
            throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper, not the
    // test that called it.
    void loadGood() {
        std::vector<std::string> errors;
        ASSERT_TRUE(w.engine->loadSceneNow("Good", errors)) << joined(errors);
    }

    // Starts on the checked-in content folder. Tests that need their own files either replace
    // w.engine with one on a temporary folder or build a separate TestWorld.
    TestWorld w{kData};
};

// Pointers are compared instead of names wherever a reference is checked, because several objects
// may share a name and a reference to the wrong one would otherwise pass.
TEST_F(ContentLoaderTest, GoodSceneBuildsHierarchyFieldsAndReferences) {
    loadGood();
    EXPECT_EQ(w.engine->activeSceneName(), "Good");
    std::vector<std::string> roots;
    for (SceneObject* r : w.scene().roots())
        roots.push_back(r->name());
    // The included file's objects come before the main file's own.
    EXPECT_EQ(roots,
              (std::vector<std::string>{"Waypoints", "Director", "Drone", "Bomb1", "Bomb2", "Keeper"}));

    SceneObject& director = object("Director");
    EXPECT_EQ(director.tag(), "GameController");
    EXPECT_EQ(director.layer(), 5);
    EXPECT_EQ(director.transform().localPosition(), glm::vec3(1, 2, 3));
    // Two unit quaternions for the same rotation have a dot product of 1 or -1. Near 1 here means
    // the same rotation with the same sign as quatFromEuler gives.
    EXPECT_NEAR(glm::dot(director.transform().localRotation(), quatFromEuler({0, 90, 0})), 1.0f, 1e-5f);
    EXPECT_EQ(director.transform().localScale(), glm::vec3(2, 2, 2));
    SceneObject& camera = child(director, "Camera");
    EXPECT_FALSE(camera.activeSelf());
    // The absolute value accepts either sign, since q and -q are the same rotation. A quarter turn
    // about y is about (w 0.7071, y 0.7071): its dot with itself is 0.5 + 0.5 = 1, with its
    // negative -1.
    EXPECT_NEAR(std::abs(glm::dot(camera.transform().localRotation(),
                                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))),
                1.0f, 1e-5f);

    Probe* p = director.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "Привет");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->color, glm::vec4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(p->mood, Mood::Angry);

    // References point forward (Drone comes later in the file) and are set before awake.
    SceneObject& drone = object("Drone");
    EXPECT_EQ(p->target.get(), &drone);
    EXPECT_TRUE(p->targetSetAtAwake);
    auto* heavy = drone.getComponent<HeavyTarget>();
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(p->buddy.get(), heavy) << "the first component that is a ContentTarget";
    // The size check guards the index on the next line. The disabled second component is still
    // part of the list.
    ASSERT_EQ(drone.components().size(), 2u);
    EXPECT_FALSE(drone.components()[1]->enabled());
    ASSERT_EQ(p->waypoints.size(), 3u);
    EXPECT_EQ(p->waypoints[0].get(), &child(object("Waypoints"), "wp")) << "by id, though the name is shared";
    EXPECT_EQ(p->waypoints[1].get(), &object("Bomb1")) << "a placement's id names its root";
    // An empty entry keeps its place: the list has three elements, and the last one refers to
    // nothing.
    EXPECT_FALSE(p->waypoints[2]);

    // The binding runs the operation on the component it names.
    EXPECT_TRUE(p->onFire());
    EXPECT_EQ(heavy->hits, 1);

    // A prefab as a value is its dormant template in the asset scene.
    ASSERT_TRUE(p->bombTemplate);
    // Templates live in a scene of their own, apart from the live one, which is why no template
    // appears among the roots listed above.
    EXPECT_EQ(&p->bombTemplate->scene(), &w.engine->assets());
    EXPECT_TRUE(platform::SceneInternals::isDormant(*p->bombTemplate));
    // The template's inner reference points at its own Fuse, not at the Fuse of a placed copy.
    EXPECT_EQ(p->bombTemplate->getComponent<Probe>()->target.get(), &child(*p->bombTemplate, "Fuse"));
}

// Bomb1 carries overrides and Bomb2 shows the prefab's own values. Speed goes from 1 to 9 and the
// spark's armor from 1 to 4, the fuse is switched off, and the target moves from the fuse to the
// Director.
TEST_F(ContentLoaderTest, PlacedPrefabsAreSeparateCopiesWithTheirOverrides) {
    loadGood();
    SceneObject& bomb1 = object("Bomb1");
    SceneObject& bomb2 = object("Bomb2");
    Probe* p1 = bomb1.getComponent<Probe>();
    Probe* p2 = bomb2.getComponent<Probe>();
    ASSERT_TRUE(p1 && p2);

    EXPECT_EQ(bomb1.tag(), "Bomb") << "what the placement leaves out comes from the prefab";
    EXPECT_EQ(bomb1.transform().localPosition(), glm::vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(p1->speed, 9);
    EXPECT_EQ(p1->target.get(), &object("Director")) << "an override's reference is looked up in the scene";
    EXPECT_FALSE(child(bomb1, "Fuse").activeSelf());
    // The path lookup goes through Fuse although it is inactive in this copy, so fields below a
    // switched-off child can still be overridden and checked.
    Target* spark1 = child(bomb1, "Fuse/Spark").getComponent<Target>();
    EXPECT_FLOAT_EQ(spark1->armor, 4);

    EXPECT_FLOAT_EQ(p2->speed, 1);
    EXPECT_EQ(p2->target.get(), &child(bomb2, "Fuse")) << "the prefab's own references stay inside each copy";
    EXPECT_TRUE(child(bomb2, "Fuse").activeSelf());
    Target* spark2 = child(bomb2, "Fuse/Spark").getComponent<Target>();
    EXPECT_FLOAT_EQ(spark2->armor, 1);

    // Neither copy may share a spark with the other. Bomb1's buddy also follows its own copy,
    // although its target was redirected to a scene object.
    EXPECT_EQ(p1->buddy.get(), spark1);
    EXPECT_EQ(p2->buddy.get(), spark2);
    // The binding has to be tied to the copy it sits in: firing Bomb2 raises the count of its own
    // spark and leaves Bomb1's at 0.
    EXPECT_TRUE(p2->onFire());
    EXPECT_EQ(spark2->hits, 1);
    EXPECT_EQ(spark1->hits, 0);

    // The template is left as the prefab file says.
    Probe* t = object("Director").getComponent<Probe>()->bombTemplate->getComponent<Probe>();
    // Were Bomb1's override written through to the template, this would read 9, and later copies
    // would start from the wrong value.
    EXPECT_FLOAT_EQ(t->speed, 1);
    EXPECT_TRUE(child(*t->target, "Spark").activeSelf());
}

// Comparing the whole list checks order and count together. Drone appears twice because both of
// its components sign as ".target", the disabled one included. In Bomb2 the probe on the root
// wakes before the spark two levels below it.
TEST_F(ContentLoaderTest, WakesRootsInFileOrderOnceEverythingIsFilled) {
    loadGood();
    // Bomb1's fuse is inactive, so its spark has not woken; templates never wake.
    EXPECT_EQ(awakeJournal,
              (std::vector<std::string>{"Director.probe", "Drone.target", "Drone.target", "Bomb1.probe",
                                        "Bomb2.probe", "Bomb2/Fuse/Spark.target"}));
}

TEST_F(ContentLoaderTest, KeptObjectsSurviveTheNextLoad) {
    loadGood();
    // Holding a Ref and not a name matters: it turns false once its object is gone, so the check
    // after the load proves that the same object survived, not that a new one of that name was
    // made.
    Ref<SceneObject> keeper = w.scene().find("Keeper");
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->dontDestroyOnLoad());
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("Small", errors)) << joined(errors);
    EXPECT_TRUE(keeper);
    // Director was not marked to be kept, so its absence shows that the load did replace the old
    // scene around Keeper.
    EXPECT_FALSE(w.scene().find("Director"));
    EXPECT_TRUE(w.scene().find("Lonely"));
}

// One error list is passed to every prefab call here. The count of 1 at the end therefore also
// shows that the successful calls reported nothing.
TEST_F(ContentLoaderTest, PrefabTemplateIsBuiltOnceAndNeverWakes) {
    std::vector<LoadError> errors;
    Ref<SceneObject> a = w.engine->content().prefab("Bomb", errors);
    Ref<SceneObject> b = w.engine->content().prefab("Bomb", errors);
    ASSERT_TRUE(a) << joined(errors);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(platform::SceneInternals::isDormant(*a));
    EXPECT_TRUE(awakeJournal.empty());
    // Measured once the template exists. Asking for it again has to leave the number unchanged, so
    // no second copy is built.
    const std::size_t assetCount = w.engine->assets().objectCount();
    w.engine->content().prefab("Bomb", errors);
    EXPECT_EQ(w.engine->assets().objectCount(), assetCount);

    // An unknown prefab gives an empty Ref and one error, whose file is the path that was looked
    // for, relative to the content folder.
    EXPECT_FALSE(w.engine->content().prefab("Nope", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "prefabs/Nope.json");
}

// Layers named by the scene: objects of the scene and of its prefabs take them by name, the pairs
// it keeps apart stop meeting, and the next scene starts from a matrix where every pair meets.
TEST(SceneLayersTest, NamedLayersReachObjectsAndTheCollisionMatrixForOneSceneOnly) {
    registerTestTypes();
    // Declared before the world, so it is destroyed after it: the engine does not outlast the
    // folder it reads from.
    TempDir dir;
    writeFiles(dir.path(),
               {{"prefabs/Shot.json", R"({"prefab": "Shot", "root": {"name": "Shot", "layer": "Shots"}})"},
                {"scenes/S.json", R"({"scene": "S",
                   "physics": {"layers": {"Shots": 8, "Airfield": 12}, "apart": [["Airfield", "Shots"], ["Airfield", "Default"]]},
                   "include": ["S/part.json"],
                   "objects": [{"name": "Gun", "layer": 3, "components": [{"type": "ContentProbe", "target": {"prefab": "Shot"}}]}]})"},
                {"scenes/S/part.json",
                 R"({"objects": [{"name": "Trigger", "layer": "Airfield"}, {"prefab": "Shot"}]})"},
                {"scenes/T.json", R"({"scene": "T", "objects": [{"name": "Plain"}]})"}});
    TestWorld w(dir.path());
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("S", errors)) << joined(errors);
    platform::PhysicsWorld& physics = w.engine->physics();
    EXPECT_EQ(w.scene().find("Trigger")->layer(), 12);
    // The prefab file holds just the name "Shots"; the number 8 comes from the scene that places
    // it. Trigger works likewise, using a name declared in the main file from within an included
    // one.
    EXPECT_EQ(w.scene().find("Shot")->layer(), 8) << "a placed prefab";
    EXPECT_EQ(w.scene().find("Gun")->layer(), 3) << "numbers still work";
    std::vector<LoadError> prefabErrors;
    EXPECT_EQ(w.engine->content().prefab("Shot", prefabErrors)->layer(), 8) << "a template";
    EXPECT_EQ(physics.layerFromName("Airfield"), 12);
    // The file keeps ["Airfield", "Shots"] apart, which is 12 and 8. The next check asks for 0 and
    // 12, the reverse of the listed ["Airfield", "Default"], so a pair has to hold in both
    // directions.
    EXPECT_FALSE(physics.layersCollide(12, 8));
    EXPECT_FALSE(physics.layersCollide(0, 12));
    // Keeping two layers apart touches that pair alone: layer 8 still meets itself, and layer 3,
    // which is in no pair, still meets 12.
    EXPECT_TRUE(physics.layersCollide(8, 8));
    EXPECT_TRUE(physics.layersCollide(3, 12));

    ASSERT_TRUE(w.engine->loadSceneNow("T", errors)) << joined(errors);
    EXPECT_TRUE(physics.layersCollide(12, 8));
    EXPECT_TRUE(physics.layersCollide(0, 12));
    // An unknown name gives -1. The names declared by scene S go with it, while "Default" stays
    // for layer 0 without being declared.
    EXPECT_EQ(physics.layerFromName("Airfield"), -1);
    EXPECT_EQ(physics.layerName(0), "Default");
}

// ---- problems ---------------------------------------------------------------------------------------

std::string sceneWith(const std::string& objects) {
    return R"({"scene": "S", "objects": [)" + objects + "]}";
}

struct BadCase {
    // Also becomes the test's name once everything but letters and digits is dropped, so two cases
    // must still differ after that.
    const char* what;
    // May be empty, as for the missing scene file. The scene under test has to be scenes/S.json,
    // because the test loads "S".
    std::map<std::string, std::string> files; // path below content/ -> text
    // File, object path and key have to match exactly. The object is empty when the problem
    // belongs to the file itself. A child without a name is reported on its parent, with the key
    // "children[0].name".
    LoadError expected;                       // message: the start of the message
};

const BadCase kBadCases[] = {
    {"malformed JSON",
     {{"scenes/S.json", "{\"scene\": \"S\",\n \"objects\": [\n  {\"name\": \"A\",}\n ]}"}},
     {"scenes/S.json", "", "", "malformed JSON at line 3, column 16"}},
    {"missing scene file", {}, {"scenes/S.json", "", "", "no such scene file"}},
    {"unknown component type",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentProbee"}]})")}},
     {"scenes/S.json", "A", "components[0].type",
      "unknown component type 'ContentProbee' (did you mean 'ContentProbe'?)"}},
    {"unknown field",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe", "sped": 1}]})")}},
     {"scenes/S.json", "A", "components[0].sped",
      "unknown field 'sped' of ContentProbe (did you mean 'speed'?)"}},
    {"wrong value type",
     {{"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe", "offset": [1, 2]}]})")}},
     {"scenes/S.json", "A", "components[0].offset", "expected an array of 3 numbers"}},
    {"unknown enumeration value",
     {{"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe", "mood": "Sleepy"}]})")}},
     {"scenes/S.json", "A", "components[0].mood", "unknown value 'Sleepy'"}},
    {"dangling reference in a child",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "children": [{"name": "B", "components":
                                       [{"type": "ContentProbe", "target": {"ref": "Nobody"}}]}]})")}},
     {"scenes/S.json", "A/B", "components[0].target", "no object with id 'Nobody'"}},
    {"dangling reference in a list",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components":
                                       [{"type": "ContentProbe", "waypoints": [{"ref": "A"}, {"ref": "Nobody"}]}]})")}},
     {"scenes/S.json", "A", "components[0].waypoints", "[1]: no object with id 'Nobody'"}},
    {"wrong component type in a reference",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe",
                                         "buddy": {"ref": "B", "component": "ContentOther"}}]},
                                     {"name": "B", "components": [{"type": "ContentOther"}]})")}},
     {"scenes/S.json", "A", "components[0].buddy", "ContentOther is not a ContentTarget"}},
    {"reference to an object without that component",
     {{"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe", "buddy": {"ref": "B"}}]},
                                     {"name": "B", "components": [{"type": "ContentOther"}]})")}},
     {"scenes/S.json", "A", "components[0].buddy", "'B' has no ContentTarget component"}},
    {"unknown operation",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe",
                                         "onFire": {"ref": "B", "op": "explode"}}]},
                                     {"name": "B", "components": [{"type": "ContentTarget"}]})")}},
     {"scenes/S.json", "A", "components[0].onFire", "no component of 'B' has an operation 'explode'"}},
    {"duplicate id",
     {{"scenes/S.json", sceneWith(R"({"name": "First", "id": "X"}, {"name": "Second", "id": "X"})")}},
     {"scenes/S.json", "Second", "id", "duplicate id 'X', also used by 'First'"}},
    {"ambiguous name",
     {{"scenes/S.json", sceneWith(R"({"name": "Twin"}, {"name": "Twin"},
                                     {"name": "A", "components": [{"type": "ContentProbe", "target": {"ref": "Twin"}}]})")}},
     {"scenes/S.json", "A", "components[0].target", "'Twin' names more than one object"}},
    {"field given twice",
     {{"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "ContentProbe", "speed": 1, "speed": 2}]})")}},
     {"scenes/S.json", "A", "components[0].speed", "given more than once"}},
    {"unknown object key",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "chidlren": []})")}},
     {"scenes/S.json", "A", "chidlren", "unknown key 'chidlren' (did you mean 'children'?)"}},
    {"object without a name",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "children": [{"tag": "Enemy"}]})")}},
     {"scenes/S.json", "A", "children[0].name", "an object needs a name"}},
    {"missing include",
     {{"scenes/S.json", R"({"scene": "S", "include": ["Nope.json"]})"}},
     {"scenes/S.json", "", "include[0]", "no such file 'scenes/Nope.json'"}},
    {"include cycle",
     {{"scenes/S.json", R"({"scene": "S", "include": ["a.json"]})"},
      {"scenes/a.json", R"({"include": ["b.json"]})"},
      {"scenes/b.json", R"({"include": ["a.json"]})"}},
     {"scenes/b.json", "", "include[0]", "include cycle: scenes/a.json -> scenes/b.json -> scenes/a.json"}},
    {"problem in an included file",
     {{"scenes/S.json", R"({"scene": "S", "include": ["S/ui.json"]})"},
      {"scenes/S/ui.json",
       R"({"objects": [{"name": "Canvas", "children": [{"name": "panel", "layer": 40}]}]})"}},
     {"scenes/S/ui.json", "Canvas/panel", "layer", "expected an integer from 0 to 31"}},
    {"unknown layer name",
     {{"scenes/S.json", R"({"scene": "S", "physics": {"layers": {"Drones": 8}},
                          "objects": [{"name": "A", "children": [{"name": "B", "layer": "Drone"}]}]})"}},
     {"scenes/S.json", "A/B", "layer",
      "unknown layer 'Drone' (the scene's physics.layers names them) (did you mean 'Drones'?)"}},
    {"layer name in a prefab the scene does not declare",
     {{"prefabs/P.json", R"({"prefab": "P", "root": {"name": "P", "layer": "Drones"}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P"})")}},
     {"prefabs/P.json", "P", "layer", "unknown layer 'Drones'"}},
    {"layers that do not meet name an unknown layer",
     {{"scenes/S.json",
       R"({"scene": "S", "physics": {"layers": {"Drones": 8}, "apart": [["Drones", "Airfeld"]]}})"}},
     {"scenes/S.json", "", "physics.apart[0][1]", "unknown layer 'Airfeld'"}},
    {"two names for one layer",
     {{"scenes/S.json", R"({"scene": "S", "physics": {"layers": {"Drones": 8, "Shots": 8}}})"}},
     {"scenes/S.json", "", "physics.layers.Shots", "layer 8 is named 'Drones' already"}},
    {"layer number out of range",
     {{"scenes/S.json", R"({"scene": "S", "physics": {"layers": {"Drones": 0}}})"}},
     {"scenes/S.json", "", "physics.layers.Drones", "expected an integer from 1 to 31"}},
    {"missing prefab",
     {{"scenes/S.json", sceneWith(R"({"prefab": "Nope", "name": "P"})")}},
     {"scenes/S.json", "P", "prefab", "no prefab 'Nope'"}},
    {"ids inside a placed prefab stay inside",
     {{"prefabs/P.json",
       R"({"prefab": "P", "root": {"name": "P", "children": [{"name": "In", "id": "inner"}]}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P"},
                                     {"name": "A", "components": [{"type": "ContentProbe", "target": {"ref": "inner"}}]})")}},
     {"scenes/S.json", "A", "components[0].target", "no object with id 'inner'"}},
    {"prefab cycle",
     {{"prefabs/A.json", R"({"prefab": "A", "root": {"name": "A", "children": [{"prefab": "B"}]}})"},
      {"prefabs/B.json", R"({"prefab": "B", "root": {"name": "B", "children": [{"prefab": "A"}]}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "A"})")}},
     {"prefabs/B.json", "B/A", "prefab", "prefab cycle: A -> B -> A"}},
    {"override of a missing child",
     {{"prefabs/P.json", R"({"prefab": "P", "root": {"name": "P"}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P", "override": {"Fuse": {"active": false}}})")}},
     {"scenes/S.json", "P", "override.Fuse", "prefab 'P' has no child 'Fuse'"}},
    {"override of a field the component lacks",
     {{"prefabs/P.json",
       R"({"prefab": "P", "root": {"name": "P", "components": [{"type": "ContentTarget"}]}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P", "override": {"ContentTarget": {"armour": 2}}})")}},
     {"scenes/S.json", "P", "override.ContentTarget.armour", "unknown field 'armour' of ContentTarget"}},
    {"required reference left out",
     {{"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentNeedy"}]})")}},
     {"scenes/S.json", "A", "ContentNeedy.target", "required reference is not set"}},
    {"required reference set to null",
     {{"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "ContentNeedy", "target": null}]})")}},
     {"scenes/S.json", "A", "ContentNeedy.target", "required reference is not set"}},
    // Clips are read with the scene: a bad one fails the load instead of a turn that never ends.
    {"bad clip of an animator state",
     {{"clips/Turn.json", R"({"length": "six", "tracks": []})"},
      {"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "Animator",
                                         "states": [{"name": "Idle"}, {"name": "Drive", "clip": "Turn"}]}]})")}},
     {"scenes/S.json", "A", "components[0].states",
      "state 'Drive': clip 'Turn' cannot be played (clips/Turn.json: key 'length': expected a number of "
      "seconds above 0)"}},
    {"clip event that no component of the object hears",
     {{"clips/Go.json", R"({"length": 2, "events": [{"t": 1, "op": "hit"}, {"t": 2, "op": "hti"}]})"},
      {"scenes/S.json", sceneWith(R"({"name": "A", "components": [{"type": "ContentTarget"},
                                         {"type": "Animator", "states": [{"name": "Go", "clip": "Go"}]}]})")}},
     {"scenes/S.json", "A", "components[1].states",
      "state 'Go': clip 'Go': the event at 2 s calls 'hti', which no component of this object has"}},
    {"malformed clip of an animation",
     {{"clips/Spin.json", "{\"length\": 1,\n \"tracks\": [}"},
      {"scenes/S.json",
       sceneWith(R"({"name": "A", "components": [{"type": "Animation", "clip": "Spin"}]})")}},
     {"scenes/S.json", "A", "components[0].clip",
      "clip 'Spin' cannot be played (clips/Spin.json: malformed JSON at line 2, column 13"}},
    {"missing clip in a prefab",
     {{"prefabs/P.json", R"({"prefab": "P", "root": {"name": "P", "components": [{"type": "Animation",
                                                      "clip": "Nope"}]}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P"})")}},
     {"prefabs/P.json", "P", "components[0].clip",
      "clip 'Nope' cannot be played (clips/Nope.json: no such clip file)"}},
    {"problem inside a prefab file",
     {{"prefabs/P.json",
       R"({"prefab": "P", "root": {"name": "P", "components": [{"type": "ContentTarget", "armor": "thick"}]}})"},
      {"scenes/S.json", sceneWith(R"({"prefab": "P", "name": "Placed"})")}},
     {"prefabs/P.json", "P", "components[0].armor", "expected a number"}},
};

class BadContentTest : public ::testing::TestWithParam<BadCase> {};

// Goes through the same content twice: first planScene, for the separate parts of the error, then
// loadSceneNow, for the finished line and the effect on the live scene.
TEST_P(BadContentTest, ReportsTheProblemAndLeavesTheSceneAlone) {
    const BadCase& c = GetParam();
    registerTestTypes();
    TempDir dir;
    writeFiles(dir.path(), c.files);
    TestWorld w(dir.path());
    // Gives the failed load something to destroy. In an empty scene, a loader that cleared
    // everything before failing would go unnoticed.
    w.scene().createObject("Old");
    const std::size_t before = w.scene().objectCount();

    std::vector<LoadError> errors;
    // A null plan is the sign of failure. No partial plan is handed out, even though some of the
    // files may have been read without trouble.
    EXPECT_EQ(w.engine->content().planScene("S", errors), nullptr);
    // One mistake must give one error, with no follow-up complaints. The assertion also protects
    // the call to front() below.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    const LoadError& e = errors.front();
    EXPECT_EQ(e.file, c.expected.file);
    EXPECT_EQ(e.object, c.expected.object);
    EXPECT_EQ(e.key, c.expected.key);
    // Compares the beginning alone, so a case may leave out a tail such as a list of suggestions.
    // A message shorter than expected still fails, since substr then returns all of it.
    EXPECT_EQ(e.message.substr(0, c.expected.message.size()), c.expected.message) << e.message;

    std::vector<std::string> lines;
    // The same problem has to be reported again on a second attempt, with the same text, and not
    // be skipped because the files were looked at before.
    EXPECT_FALSE(w.engine->loadSceneNow("S", lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], e.text());
    EXPECT_EQ(w.scene().objectCount(), before);
    EXPECT_TRUE(w.scene().find("Old"));
}

INSTANTIATE_TEST_SUITE_P(EachKind, BadContentTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so "field given twice" becomes "fieldgiventwice". The cast matters
                             // because isalnum is undefined for a negative char.
                             std::string name;
                             for (const char* p = param.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Names from a file are escaped and cut: a newline or a megabyte in a key keeps the line one line.
TEST(ContentProblemsTest, MessagesStayOneShortLineWhateverTheFileHolds) {
    registerTestTypes();
    TempDir dir;
    // 1 << 20 is 1048576 characters, the size the shortened message is expected to state.
    const std::string huge(1 << 20, 'k');
    writeFiles(dir.path(),
               {{"scenes/S.json", sceneWith(R"({"name": "A\nB", "sp\u0007eed": 1, ")" + huge + R"(": 2})")}});
    TestWorld w(dir.path());
    std::vector<std::string> lines;
    EXPECT_FALSE(w.engine->loadSceneNow("S", lines));
    // Two unknown keys give two lines. The assertion also guards the indexing further down.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\n\a"), std::string::npos) << line.substr(0, 200);
        EXPECT_LT(line.size(), 3000u);
    }
    // rfind with position 0 tests whether the line starts with the text. The long key is reported
    // first although it comes second in the file. The doubled backslash stands for a visible
    // backslash followed by n.
    EXPECT_EQ(lines[0].rfind("scenes/S.json: object 'A\\nB': key 'k", 0), 0u) << lines[0].substr(0, 200);
    EXPECT_NE(lines[0].find("... (1048576 bytes)"), std::string::npos) << lines[0].substr(0, 300);
    EXPECT_EQ(lines[1], "scenes/S.json: object 'A\\nB': key 'sp\\x07eed': unknown key 'sp\\x07eed'");
}

// Plants six mistakes in a scene, its include and its prefab, and expects all six. An error in one
// file must not stop the others from being checked, and the faulty prefab must still allow its
// placement's override to be checked.
TEST(ContentProblemsTest, EveryProblemOfEveryFileIsListed) {
    registerTestTypes();
    TempDir dir;
    writeFiles(dir.path(),
               {{"scenes/S.json", R"({"scene": "S", "include": ["S/part.json"], "extra": 1, "objects": [
                    {"name": "A", "components": [{"type": "ContentProbe", "speed": "fast", "count": 1.5}]},
                    {"prefab": "P", "override": {"ContentTarget": {"armor": true}}}]})"},
                {"scenes/S/part.json", R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})"},
                {"prefabs/P.json", R"({"prefab": "P", "root": {"name": "P", "tag": 3,
                    "components": [{"type": "ContentTarget"}]}})"}});
    TestWorld w(dir.path());
    std::vector<LoadError> errors;
    EXPECT_EQ(w.engine->content().planScene("S", errors), nullptr);
    std::vector<std::string> where;
    for (const LoadError& e : errors)
        where.push_back(e.file + " | " + e.object + " | " + e.key);
    // Sorting makes the check independent of the order in which files are read. The expected list
    // follows plain character order: the blank of an empty object comes before "A", and "S.json"
    // before "S/part.json" because a dot sorts before a slash.
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{
                         "prefabs/P.json | P | tag",
                         "scenes/S.json |  | extra",
                         "scenes/S.json | A | components[0].count",
                         "scenes/S.json | A | components[0].speed",
                         "scenes/S.json | P | override.ContentTarget.armor",
                         "scenes/S/part.json | B | components[0].type",
                     }))
        << joined(errors);
}

// ---- building over several frames ----------------------------------------------------------------------

// Objects "Obj<i>" with a child each; every probe names the next object (a forward reference).
std::string bigScene(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        if (i)
            objects += ",\n";
        // The remainder closes the ring: with 300 objects Obj0 names Obj1, and Obj299 names Obj0.
        // All references but the last point forward.
        const std::string next = "Obj" + std::to_string((i + 1) % count);
        objects += R"({"name": "Obj)" + std::to_string(i) +
                   R"(", "components": [{"type": "ContentProbe", "target": {"ref": ")" + next +
                   R"("}}], "children": [{"name": "Part"}]})";
    }
    return R"({"scene": "Big", "objects": [)" + objects + "]}";
}

// What a loading bar does: reads the load's progress every frame, in the scene that shows it.
struct ProgressBar : Component {
    static constexpr const char* typeName = "TestProgressBar";
    static void reflect(TypeBuilder<ProgressBar>&) {}
    // Must be set before the first frame, because update reads through it without a check.
    std::shared_ptr<const AsyncSceneLoad> load;
    // Static, so the values outlive the component, which goes away with its scene. It also
    // outlives the test, which is why it is cleared before use.
    static inline std::vector<float> drawn; // the fill of every frame the bar was drawn with
    void update() override { drawn.push_back(load->progress); }
};

TEST_F(ContentLoaderTest, AsyncLoadBuildsOverSeveralFramesAndKeepsTheOldSceneUntilDone) {
    TempDir dir;
    writeFiles(dir.path(), {{"scenes/Big.json", bigScene(300)},
                            {"scenes/Small.json", R"({"scene": "Small", "objects": [{"name": "Lonely"}]})"}});
    // The fixture's engine reads the checked-in content, so it is replaced by one on the temporary
    // folder. The test types stay registered, since they belong to the process-wide Registry.
    w.engine = std::make_unique<Engine>(Engine::Options{dir.path(), {"Small", "Big"}, {}});
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("Small", errors)) << joined(errors);

    auto status = w.engine->loadSceneAsync("Big");
    Registry::instance().add<ProgressBar>();
    ProgressBar::drawn.clear();
    // The bar can be attached only after the load has been started, because it needs the status
    // object. Sitting in the old scene, it also shows that this scene keeps updating while the new
    // one is built.
    w.scene().find("Lonely")->addComponent<ProgressBar>().load = status;
    std::vector<float> progress;
    int framesAtOne = 0; // frames that ended with the load complete and the old scene still live
    // The limit of 100 frames turns a load that gets stuck into a failed assertion below instead
    // of an endless loop.
    for (int frame = 0; frame < 100 && !status->isDone; ++frame) {
        w.engine->frame(1.0 / 60);
        progress.push_back(status->progress);
        // These checks hold up to the switch. In the frame that sets isDone the new scene is
        // already live, so they are skipped.
        if (!status->isDone) {
            EXPECT_EQ(w.engine->activeSceneName(), "Small");
            EXPECT_TRUE(w.scene().find("Lonely"));
            EXPECT_FALSE(w.scene().find("Obj0")) << "objects being built stay out of sight";
            EXPECT_TRUE(awakeJournal.empty());
            // Adds 1 when the comparison holds. Progress has to reach exactly 1, not merely come
            // close.
            framesAtOne += status->progress == 1.0f;
        }
    }
    ASSERT_TRUE(status->isDone);
    EXPECT_FALSE(status->failed);
    EXPECT_GT(progress.size(), 5u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Shows real movement in between: the value after the second frame lies below the one just
    // before the switch, so the build did not finish at once.
    EXPECT_LT(progress[1], progress[progress.size() - 2]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Say the build completes at the end of frame 10: frames 10 and 11 end at 1 with the old scene
    // live, and frame 12 starts with the switch. The bar reads 1 during frame 11 alone, hence the
    // single full drawing counted below.
    EXPECT_EQ(framesAtOne, 2)
        << "complete at the end of one frame, switched at the start of the one after next";
    ASSERT_FALSE(ProgressBar::drawn.empty());
    EXPECT_EQ(ProgressBar::drawn.back(), 1.0f) << "the bar is drawn full once before the scene goes";
    EXPECT_EQ(std::count(ProgressBar::drawn.begin(), ProgressBar::drawn.end(), 1.0f), 1);

    EXPECT_EQ(w.engine->activeSceneName(), "Big");
    EXPECT_EQ(w.engine->scenesLoaded(), (std::vector<std::string>{"Small", "Big"}));
    EXPECT_TRUE(w.log.contains("ENGINE: scene Big loaded"));
    EXPECT_FALSE(w.scene().find("Lonely"));
    // 300 objects with one child each; Lonely is no longer among them. The journal gets 300
    // entries because the "Part" children have no component that writes to it.
    EXPECT_EQ(w.scene().objectCount(), 600u);
    EXPECT_EQ(awakeJournal.size(), 300u);
    // Checks both kinds of link in the ring: the last probe points back to the first object, and
    // the first points ahead to the second.
    EXPECT_EQ(w.scene().find("Obj299")->getComponent<Probe>()->target.get(), w.scene().find("Obj0").get());
    EXPECT_EQ(w.scene().find("Obj0")->getComponent<Probe>()->target.get(), w.scene().find("Obj1").get());
}

// For a caller the rule is that isDone alone does not mean success: a failed load is done as well,
// and only the failed flag tells the two apart.
TEST_F(ContentLoaderTest, FailedAsyncLoadKeepsTheOldScene) {
    TempDir dir;
    writeFiles(dir.path(),
               {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "Nope"}]})")},
                {"scenes/Small.json", R"({"scene": "Small", "objects": [{"name": "Lonely"}]})"}});
    w.engine = std::make_unique<Engine>(Engine::Options{dir.path(), {"Small", "Bad"}, {}});
    std::vector<std::string> errors;
    ASSERT_TRUE(w.engine->loadSceneNow("Small", errors)) << joined(errors);
    auto status = w.engine->loadSceneAsync("Bad");
    // Several frames are run because the outcome must be there after the first and still be there
    // after the later ones.
    for (int frame = 0; frame < 3; ++frame) {
        w.engine->frame(1.0 / 60);
        EXPECT_TRUE(status->isDone) << "a failure stays reported, for the loader to react";
        EXPECT_TRUE(status->failed);
    }
    EXPECT_EQ(w.engine->activeSceneName(), "Small");
    EXPECT_TRUE(w.scene().find("Lonely"));
    EXPECT_TRUE(w.log.contains("CONTENT: scenes/Bad.json: object 'A': key 'components[0].type'"));
}

// A plan can be given up half way. The objects it has already put into the scene must then go,
// without having been woken.
TEST_F(ContentLoaderTest, DiscardedPlanLeavesNothingBehind) {
    std::vector<LoadError> errors;
    std::unique_ptr<ScenePlan> plan = w.engine->content().planScene("Good", errors);
    ASSERT_TRUE(plan) << joined(errors);
    const std::size_t before = w.scene().objectCount();
    // The 4 limits how many objects this call may build. False means that there is more to do, and
    // the count below rises by exactly 4.
    EXPECT_FALSE(plan->build(w.scene(), 4));
    EXPECT_GT(plan->progress(), 0.0f);
    EXPECT_LT(plan->progress(), 1.0f);
    EXPECT_EQ(w.scene().objectCount(), before + 4);
    plan->discard(w.scene());
    // The object count is compared after another frame has run, not straight after the discard.
    // That frame also gives leftover objects a chance to wake, which the empty journal rules out.
    w.run(1.0 / 60);
    EXPECT_EQ(w.scene().objectCount(), before);
    EXPECT_TRUE(awakeJournal.empty());
}

// Parsed files are kept between loads, but a reload after an edit of the scene or of a file it
// includes builds what the files say now; a file broken by an edit fails the load and keeps the scene.
TEST_F(ContentLoaderTest, AReloadSeesEditsOfTheSceneAndItsIncludes) {
    TempDir dir;
    // The value is pasted in unquoted, so "12.5" becomes a JSON number, while "oops" makes the
    // file malformed. One helper thus writes both the valid edits and the broken one.
    const auto probe = [](const char* speed) {
        return std::string(
                   R"({"objects": [{"name": "Probe", "components": [{"type": "ContentProbe", "speed": )") +
               speed + "}]}]}";
    };
    writeFiles(dir.path(), {{"scenes/S.json",
                             R"({"scene": "S", "include": ["S/part.json"], "objects": [{"name": "A"}]})"},
                            {"scenes/S/part.json", probe("1")}});
    TestWorld world(dir.path());
    const auto load = [&](std::vector<std::string>& errors) {
        return world.engine->loadSceneNow("S", errors);
    };
    // Looks the probe up anew on each call. A successful load builds new objects, so a pointer
    // kept from before would refer to one that is gone.
    const auto speed = [&] { return world.scene().find("Probe")->getComponent<Probe>()->speed; };
    std::vector<std::string> errors;
    ASSERT_TRUE(load(errors)) << joined(errors);
    EXPECT_FLOAT_EQ(speed(), 1);
    ASSERT_TRUE(load(errors)) << joined(errors);
    EXPECT_FLOAT_EQ(speed(), 1);

    // Rewrites the included file and leaves S.json untouched, so the change has to be noticed even
    // though the scene's own file is the same as before.
    writeFiles(dir.path(), {{"scenes/S/part.json", probe("12.5")}});
    ASSERT_TRUE(load(errors)) << joined(errors);
    EXPECT_FLOAT_EQ(speed(), 12.5f);

    // The opposite edit: the main file changes and the include stays. Finding B and not A shows
    // that the main file was read afresh.
    writeFiles(dir.path(), {{"scenes/S.json",
                             R"({"scene": "S", "include": ["S/part.json"], "objects": [{"name": "B"}]})"}});
    ASSERT_TRUE(load(errors)) << joined(errors);
    EXPECT_TRUE(world.scene().find("B"));
    EXPECT_FALSE(world.scene().find("A"));

    writeFiles(dir.path(), {{"scenes/S/part.json", probe("oops")}});
    EXPECT_FALSE(load(errors));
    // The same list went through all the earlier loads, so a count of 1 also means that none of
    // those left an entry in it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/S/part.json"), std::string::npos) << errors[0];
    EXPECT_FLOAT_EQ(speed(), 12.5f) << "the scene stays as it was";
}

// Runs on the default content instead of test data. All scenes load one after another into the
// same world, so each later one also has to replace the scene before it.
TEST(RealContentTest, EverySceneOfTheBuildListLoads) {
    TestWorld w;
    for (const std::string& name : w.engine->buildList()) {
        std::vector<std::string> errors;
        // A non-fatal check, so one scene that fails does not keep the rest of the list from being
        // tried. The error list is new for each name, so a message shows that scene's problems
        // alone.
        EXPECT_TRUE(w.engine->loadSceneNow(name, errors)) << name << ":\n" << joined(errors);
        EXPECT_EQ(w.engine->activeSceneName(), name);
        EXPECT_GT(w.scene().objectCount(), 0u);
    }
}

} // namespace
