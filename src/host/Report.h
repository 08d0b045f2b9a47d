#pragma once
// The JSON report a run writes at exit (--report): what ran, how long it took, what is stored (and,
// apart, what could not be saved) and how many warnings and errors were logged. Game code adds its own
// sections (game status, mission timer, live camera...) through addSection, so the host never needs to know
// them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace host {

// Counts warnings and errors for the report; attached to the logger for the whole run.
class LogCounter : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::size_t warnings() const { return warnings_; }
    std::size_t errors() const { return errors_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::size_t warnings_ = 0; // lines at warning level
    std::size_t errors_ = 0;   // lines at error or critical level
};

// What only the host knows about a run.
struct RunSummary {
    std::uint64_t frames = 0;                              // frames the host ran
    double wallSeconds = 0;                                // real time the frames took
    std::uint64_t seed = 0;                                // what the shared random generator was seeded with
    int exitCode = 0;                                      // what the process exits with
    std::size_t warnings = 0;                              // log lines at warning level
    std::size_t errors = 0;                                // log lines at error level or above
    nlohmann::json pendingInput = nlohmann::json::array(); // input script events that never ran
    bool listObjects = false;                              // --report-objects: add the active objects
};

class Report {
public:
    using Section = std::function<nlohmann::json(platform::Engine&)>;

    // Adds a section written under `name` in every report (a second call with the same name replaces
    // it). The names of the host's own fields are refused: a section must not hide them.
    static void addSection(std::string name, Section section);
    static void removeSection(std::string_view name);

    // The report of the engine as it is now. A section that throws is logged and written as null.
    static nlohmann::json build(platform::Engine& engine, const RunSummary& run);
    // False, with `error` saying why, when the file cannot be written.
    static bool write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error);
};

} // namespace host
