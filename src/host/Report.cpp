/*
 * Gathers the end-of-run state of the engine into one JSON object and writes it to disk. Code
 * elsewhere registers callbacks in a process-wide map, and build reads the engine, copies the
 * run's own figures and then calls those callbacks in turn. A section must therefore be registered
 * before build runs to appear. Writing is a separate step that takes the finished JSON and needs
 * no engine.
 */
#include "host/Report.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <spdlog/spdlog.h>
#include <variant>

namespace host {

namespace {

// Must list every key that build sets itself, since addSection relies on it to refuse clashes.
// "objects" stays reserved even in runs that do not list objects.
constexpr const char* kBuiltInFields[] = {
    "scene",       "scenesVisited", "frames",   "physicsSteps", "gameTime", "timeScale",
    "wallSeconds", "seed",          "exitCode", "inventory",    "log",      "liveCamera",
    "uiPanels",    "labels",        "mixers",   "pendingInput", "objects"};

bool isBuiltIn(std::string_view name) {
    return std::any_of(std::begin(kBuiltInFields), std::end(kBuiltInFields),
                       [name](const char* f) { return name == f; });
}

// Ordered by name, so two runs write their sections in the same order.
std::map<std::string, Report::Section, std::less<>>& sections() {
    // Created on first use, so a section can be registered even during static initialisation of
    // another source file.
    static std::map<std::string, Report::Section, std::less<>> all;
    return all;
}

// The panels on screen, in any scene: active objects named "panel…" (the game's naming of its
// panels), labels excepted.
nlohmann::json activePanels(platform::Engine& engine) {
    nlohmann::json names = nlohmann::json::array();
    const auto panel = [](const platform::SceneObject& o) {
        const std::string& n = o.name();
        // The size test demands something after the prefix: "panel" alone is skipped, "panelMap"
        // counts. Only these two spellings match, so "PANEL1" does not.
        return n.size() > 5 && (n.rfind("panel", 0) == 0 || n.rfind("Panel", 0) == 0) &&
               !o.getComponent<platform::Text>();
    };
    for (const auto& o : engine.scene().findAll(panel))
        names.push_back(o->name());
    return names;
}

// "Parent/Child/Name" up to the root, for labels whose own name repeats (button captions).
std::string pathOf(const platform::SceneObject& o) {
    std::string path = o.name();
    // Walks upwards and prepends, so the root ends up first: "Text" under "Play" under "Menu"
    // gives "Menu/Play/Text".
    for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

// The texts on screen by label name: visible, enabled Text components with something to show. A
// name more than one of them has (the captions of buttons) is written as its path from the root.
nlohmann::json visibleLabels(platform::Engine& engine) {
    std::vector<const platform::Text*> shown;
    // Counting has to finish before any key is chosen, otherwise the first of two equal names
    // would be written without its path.
    std::map<std::string_view, int> uses;
    for (const platform::Text* t : engine.scene().findObjectsOfType<platform::Text>())
        if (!t->text.empty() && t->color.w > 0) {
            shown.push_back(t);
            ++uses[t->name()];
        }
    nlohmann::json labels = nlohmann::json::object();
    for (const platform::Text* t : shown) {
        std::string key = uses[t->name()] > 1 ? pathOf(t->object()) : t->name();
        // Siblings can share a whole path too. The second "Menu/Text" becomes "Menu/Text#2" and
        // the third "Menu/Text#3", so no label overwrites another.
        for (int n = 2; labels.contains(key); ++n)
            key = pathOf(t->object()) + "#" + std::to_string(n);
        labels[key] = t->text;
    }
    return labels;
}

// Every mixer's exposed volume, decibels.
nlohmann::json mixerValues(platform::Engine& engine) {
    nlohmann::json mixers = nlohmann::json::object();
    for (const std::string_view name : platform::kEngineMixers) {
        float decibels = 0;
        // A mixer that is absent, or has no such value, gets no entry at all rather than a
        // misleading 0 dB.
        if (const platform::AudioMixer* m = engine.audio().mixer(name);
            m && m->getFloat(platform::AudioMixer::kVolume, decibels))
            mixers[std::string(name)][platform::AudioMixer::kVolume] = decibels;
    }
    return mixers;
}

nlohmann::json activeObjects(platform::Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : engine.scene().objects()) {
        if (!platform::Scene::isLive(*o) || !o->activeInHierarchy())
            continue;
        const glm::vec3 p = o->transform().position();
        list.push_back({{"name", o->name()}, {"tag", o->tag()}, {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

} // namespace

void LogCounter::sink_it_(const spdlog::details::log_msg& msg) {
    // spdlog's base_sink calls this with its mutex held, so the increments need no lock of their
    // own. "off" ranks above critical in spdlog and has to be excluded by name.
    if (msg.level == spdlog::level::warn)
        ++warnings_;
    else if (msg.level >= spdlog::level::err && msg.level != spdlog::level::off)
        ++errors_;
}

void Report::addSection(std::string name, Section section) {
    // An empty std::function would throw when build calls it, so it is turned away here.
    if (isBuiltIn(name) || !section) {
        spdlog::error("HOST: report section '{}' refused: the name is the host's own or the section is empty",
                      name);
        return;
    }
    sections()[std::move(name)] = std::move(section);
}

void Report::removeSection(std::string_view name) {
    if (auto it = sections().find(name); it != sections().end())
        sections().erase(it);
}

nlohmann::json Report::build(platform::Engine& engine, const RunSummary& run) {
    const platform::Time& time = engine.time();
    nlohmann::json inventory = nlohmann::json::object();
    // Without a store the inventory stays an empty object. The visit stores each value under its
    // own JSON type instead of as text.
    if (platform::SettingsStore* store = engine.store())
        for (const auto& [key, value] : store->snapshot())
            std::visit([&, &key = key](const auto& v) { inventory[key] = v; }, value);

    nlohmann::json report = {
        {"scene", engine.activeSceneName()},
        {"scenesVisited", engine.scenesLoaded()},
        {"frames", run.frames},
        {"physicsSteps", time.physicsSteps},
        {"gameTime", time.time},
        {"timeScale", time.timeScale},
        {"wallSeconds", run.wallSeconds},
        {"seed", run.seed},
        {"exitCode", run.exitCode},
        {"inventory", std::move(inventory)},
        {"log", {{"warnings", run.warnings}, {"errors", run.errors}}},
        {"liveCamera", engine.cameras().liveCameraName()},
        {"uiPanels", activePanels(engine)},
        {"labels", visibleLabels(engine)},
        {"mixers", mixerValues(engine)},
        {"pendingInput", run.pendingInput},
    };
    if (run.listObjects)
        report["objects"] = activeObjects(engine);
    // Runs after run.errors has been copied into "log", so failures logged here are not in that
    // count. Each call is caught separately, and one failing section leaves the others intact.
    for (const auto& [name, section] : sections()) {
        try {
            report[name] = section(engine);
        } catch (const std::exception& e) {
            spdlog::error("HOST: report section '{}' failed: {}", name, e.what());
            report[name] = nullptr;
        } catch (...) {
            spdlog::error("HOST: report section '{}' failed", name);
            report[name] = nullptr;
        }
    }
    return report;
}

bool Report::write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        // A stored string that is not UTF-8 must not cost the whole report.
        out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes what is still buffered, so a full disk shows up in the check below. A failed
    // open ends there as well.
    out.close();
    if (!out) {
        error = "cannot write report " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace host
