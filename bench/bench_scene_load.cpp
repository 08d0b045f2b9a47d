// Loading a scene the size of Level1: ~1500 objects in five included files, a few components each,
// references between them and a hundred prefab placements with overrides.
// An engine micro-benchmark of the loader: the loading budgets are measured on Level1 itself by
// bench_game.

#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/content/ContentLoader.h"
#include "platform/internal/SceneInternals.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

// Writes a JSON scene and a prefab to a temporary folder, then times how the content loader turns
// them into live objects. The component types here exist only to give the loader plain fields,
// references, a callable op and a list to fill. One content folder is generated on first use and
// shared, while each benchmark function makes its own engine on it. The benchmarks cover growing
// parts of the road: planning alone, planning with build and wake, and the engine's whole scene
// load.
struct BenchLabel : Component {
    static constexpr const char* typeName = "BenchLabel";
    // The names given here are the keys the generated JSON uses, and "ping" is the op its onHit
    // entries call. Renaming one means changing partFile() and kTank too.
    static void reflect(TypeBuilder<BenchLabel>& t) {
        t.field("text", &BenchLabel::text)
            .field("count", &BenchLabel::count)
            .field("visible", &BenchLabel::visible)
            .op("ping", &BenchLabel::ping);
    }
    std::string text;    // caption
    int count = 0;       // pings so far
    bool visible = true; // drawn or not
    void ping() { ++count; }
};

struct BenchMover : Component {
    static constexpr const char* typeName = "BenchMover";
    static void reflect(TypeBuilder<BenchMover>& t) {
        t.field("speed", &BenchMover::speed)
            .field("axis", &BenchMover::axis)
            .field("target", &BenchMover::target);
    }
    float speed = 0;         // m/s
    glm::vec3 axis{0, 1, 0}; // turn axis
    Ref<SceneObject> target; // flies towards it
};

// The JSON names an object id for `other`, though the field wants a BenchMover, so the object
// named must carry one. The roots and the Tank root both do.
struct BenchLink : Component {
    static constexpr const char* typeName = "BenchLink";
    static void reflect(TypeBuilder<BenchLink>& t) {
        t.field("other", &BenchLink::other)
            .field("onHit", &BenchLink::onHit)
            .field("route", &BenchLink::route);
    }
    Ref<BenchMover> other;               // the neighbour's mover
    Call onHit;                          // run on a hit
    std::vector<Ref<SceneObject>> route; // waypoints
};

constexpr int kFiles = 5;
constexpr int kRootsPerFile = 50;      // each root has 3 children: 1000 objects
constexpr int kPlacementsPerFile = 20; // each placement is 5 objects: 500 objects

std::string rootId(int i) {
    return "R" + std::to_string(i);
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Links the roots of all files into one ring, so references cross file borders and none dangles.
// With 250 roots, R249 in the last file has R0 as next and R248 as prev. Adding `roots` before
// subtracting 1 keeps the index of R0's prev from going negative: (0 + 250 - 1) % 250 = 249.
std::string partFile(int file) {
    const int roots = kFiles * kRootsPerFile;
    std::string s = R"({"objects": [)";
    for (int k = 0; k < kRootsPerFile; ++k) {
        const int i = file * kRootsPerFile + k;
        const std::string next = rootId((i + 1) % roots), prev = rootId((i + roots - 1) % roots);
        s += k ? ",\n" : "\n";
        s += R"({"name": "Unit)" + std::to_string(i) + R"(", "id": ")" + rootId(i) +
             R"(", "tag": "Enemy", "layer": 3, "transform": {"position": [)" + std::to_string(i) +
             R"(, 10, -5], "rotation": [0, 90, 0], "scale": [1, 1, 1]}, "components": [)" +
             R"({"type": "BenchMover", "speed": 12.5, "axis": [0, 1, 0], "target": {"ref": ")" + next +
             R"("}},)" + R"({"type": "BenchLink", "other": {"ref": ")" + prev + R"("}, "onHit": {"ref": ")" +
             rootId(i) + R"(", "op": "ping"}, "route": [{"ref": ")" + next + R"("}, {"ref": ")" + prev +
             R"("}]},)" +
             R"({"type": "BenchLabel", "text": "unit", "count": 0, "visible": true}], "children": [)" +
             R"({"name": "body", "components": [{"type": "BenchLabel", "text": "body"}]},)" +
             R"({"name": "wingL", "transform": {"position": [-2, 0, 0]}},)" +
             R"({"name": "wingR", "transform": {"position": [2, 0, 0]}}]})";
    }
    // Placements continue the same array, so each starts with a comma and relies on at least one
    // root before it. Numbers run from 0 to 99 over the five files, below the 250 roots, so every
    // target exists. It often lies in another file: placement 99 in part4 aims at R99 in part1.
    for (int k = 0; k < kPlacementsPerFile; ++k) {
        const int i = file * kPlacementsPerFile + k;
        s += R"(,
{"prefab": "Tank", "name": "Tank)" +
             std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i) +
             R"(, 0, 40]}, "override": {"BenchMover": {"speed": 3, "target": {"ref": ")" + rootId(i) +
             R"("}}, "turret/gun": {"active": false}}})";
    }
    return s + "\n]}";
}

// Five objects. Each placement overrides the speed of 1 and the target set here, and switches off
// the gun through its path "turret/gun", so that path must match the names below.
const std::string kTank = R"({"prefab": "Tank", "root": {"name": "Tank", "tag": "Enemy",
  "components": [{"type": "BenchMover", "speed": 1, "target": {"ref": "gun"}},
                 {"type": "BenchLink", "other": {"ref": "Tank"}, "onHit": {"ref": "gun", "op": "ping"}}],
  "children": [
    {"name": "hull", "components": [{"type": "BenchLabel", "text": "hull"}]},
    {"name": "turret", "children": [{"name": "gun", "id": "gun", "components": [{"type": "BenchLabel"}]}]},
    {"name": "tracks"}]}})";

// A content folder with the scene "Big", made once for the whole run.
class BigContent {
public:
    BigContent()
        : dir_(std::filesystem::temp_directory_path() / ("skyturn-bench-scene-" + std::to_string(getpid()))) {
        std::string includes;
        for (int f = 0; f < kFiles; ++f) {
            writeFile(dir_ / "scenes/Big" / ("part" + std::to_string(f) + ".json"), partFile(f));
            // Include paths are relative to the scenes folder and carry the extension. The
            // std::string is needed because two character pointers cannot be added.
            includes += (f ? ", " : "") + std::string("\"Big/part") + std::to_string(f) + ".json\"";
        }
        writeFile(dir_ / "scenes/Big.json", R"({"scene": "Big", "include": [)" + includes +
                                                R"(], "objects": [{"name": "SceneManager"}]})");
        writeFile(dir_ / "prefabs/Tank.json", kTank);
    }
    ~BigContent() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

const BigContent& content() {
    // Built on the first call, so a run that filters these benchmarks out writes no files, and
    // removed at normal program exit, after the benchmarks' engines are gone.
    static BigContent c;
    return c;
}

// Registers the types before any scene is planned, since the JSON refers to components by type
// name. The content folder is created here if this is the first engine.
std::unique_ptr<Engine> makeEngine() {
    game::registerAllTypes();
    Registry::instance().add<BenchLabel>();
    Registry::instance().add<BenchMover>();
    Registry::instance().add<BenchLink>();
    spdlog::set_level(spdlog::level::warn);
    Engine::Options options;
    options.contentDir = content().dir();
    return std::make_unique<Engine>(options);
}

void BM_PlanScene(benchmark::State& state) {
    auto engine = makeEngine();
    for (auto _ : state) {
        // The plan is dropped unbuilt at the end of each pass, so the scene stays empty and the
        // time covers planning and freeing the plan.
        std::vector<LoadError> errors;
        auto plan = engine->content().planScene("Big", errors);
        if (!plan) {
            state.SkipWithError(errors.empty() ? "no plan" : errors.front().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_PlanScene)->Unit(benchmark::kMillisecond);

void BM_PlanBuildWake(benchmark::State& state) {
    auto engine = makeEngine();
    std::size_t objects = 0;
    for (auto _ : state) {
        std::vector<LoadError> errors;
        auto plan = engine->content().planScene("Big", errors);
        if (!plan) {
            state.SkipWithError(errors.empty() ? "no plan" : errors.front().text().c_str());
            return;
        }
        // The work happens in the condition: build() is called until it reports completion, with
        // the largest possible budget so that it need not stop early.
        while (!plan->build(engine->scene(), SIZE_MAX)) {
        }
        plan->wake(engine->scene());
        // Counted before the clearing below, which would leave nothing to count.
        objects = engine->scene().objectCount();
        state.PauseTiming();
        // Empties the scene off the clock, so every pass builds into an empty scene and teardown
        // is not charged to it.
        platform::SceneInternals::clearAll(engine->scene());
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_PlanBuildWake)->Unit(benchmark::kMillisecond);

// A mission reload: the old scene goes, the new one is read, built and woken.
void BM_LoadSceneNow(benchmark::State& state) {
    auto engine = makeEngine();
    for (auto _ : state) {
        std::vector<std::string> errors;
        // Nothing is cleared between passes, so from the second pass on the time includes removing
        // the previous scene.
        if (!engine->loadSceneNow("Big", errors)) {
            state.SkipWithError(errors.empty() ? "not loaded" : errors.front().c_str());
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(engine->scene().objectCount());
}
BENCHMARK(BM_LoadSceneNow)->Unit(benchmark::kMillisecond);

} // namespace
