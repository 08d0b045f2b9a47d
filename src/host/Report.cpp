#include "host/Report.h"

#include "platform/Engine.h"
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

constexpr const char* kBuiltInFields[] = {
    "scene",     "frames", "physicsSteps", "gameTime", "wallSeconds",  "seed",   "exitCode",
    "inventory", "log",    "liveCamera",   "uiPanels", "pendingInput", "objects"};

bool isBuiltIn(std::string_view name) {
    return std::any_of(std::begin(kBuiltInFields), std::end(kBuiltInFields),
                       [name](const char* f) { return name == f; });
}

// Ordered by name, so two runs write their sections in the same order.
std::map<std::string, Report::Section, std::less<>>& sections() {
    static std::map<std::string, Report::Section, std::less<>> all;
    return all;
}

// The panels on screen: active UI objects named "panel…" (the game's naming of its panels), labels
// excepted.
nlohmann::json activePanels(platform::Engine& engine) {
    nlohmann::json names = nlohmann::json::array();
    for (const platform::UiRect* r : engine.scene().findObjectsOfType<platform::UiRect>()) {
        const std::string& n = r->name();
        if (n.size() > 5 && (n.rfind("panel", 0) == 0 || n.rfind("Panel", 0) == 0) &&
            !r->getComponent<platform::Text>())
            names.push_back(n);
    }
    return names;
}

nlohmann::json activeObjects(platform::Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : engine.scene().objects()) {
        if (o->destroyRequested() || platform::Scene::isDormant(*o) || !o->activeInHierarchy())
            continue;
        const glm::vec3 p = o->transform().position();
        list.push_back({{"name", o->name()}, {"tag", o->tag()}, {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

} // namespace

void LogCounter::sink_it_(const spdlog::details::log_msg& msg) {
    if (msg.level == spdlog::level::warn)
        ++warnings_;
    else if (msg.level >= spdlog::level::err && msg.level != spdlog::level::off)
        ++errors_;
}

void Report::addSection(std::string name, Section section) {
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
    if (platform::SettingsStore* store = engine.store())
        for (const auto& [key, value] : store->snapshot())
            std::visit([&, &key = key](const auto& v) { inventory[key] = v; }, value);

    nlohmann::json report = {
        {"scene", engine.activeSceneName()},
        {"frames", run.frames},
        {"physicsSteps", time.physicsSteps},
        {"gameTime", time.time},
        {"wallSeconds", run.wallSeconds},
        {"seed", run.seed},
        {"exitCode", run.exitCode},
        {"inventory", std::move(inventory)},
        {"log", {{"warnings", run.warnings}, {"errors", run.errors}}},
        {"liveCamera", engine.cameras().liveCameraName()},
        {"uiPanels", activePanels(engine)},
        {"pendingInput", run.pendingInput},
    };
    if (run.listObjects)
        report["objects"] = activeObjects(engine);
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
    out.close();
    if (!out) {
        error = "cannot write report " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace host
