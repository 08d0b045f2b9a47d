/*
 * Installs the process-wide spdlog logger and can record its lines in memory. initLogging checks
 * the level and the file before it touches the default logger, so a failed call leaves the earlier
 * one in place. A LogCapture hooks its sink into whichever logger is the default when it is built,
 * and unhooks it from the default at its end, so initLogging belongs before a capture, not during
 * one.
 */
#include "platform/Log.h"

#include <algorithm>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace platform {

// Names match exactly, case included; out is left alone when none does.
bool parseLogLevel(const std::string& name, spdlog::level::level_enum& out) {
    static const std::pair<const char*, spdlog::level::level_enum> levels[] = {
        {"trace", spdlog::level::trace},  {"debug", spdlog::level::debug}, {"info", spdlog::level::info},
        {"warning", spdlog::level::warn}, {"warn", spdlog::level::warn},   {"error", spdlog::level::err},
        {"off", spdlog::level::off}};
    for (const auto& [n, l] : levels)
        if (name == n)
            return out = l, true;
    return false;
}

bool initLogging(const std::string& level, const std::string& logFile, std::string& error) {
    spdlog::level::level_enum lvl;
    if (!parseLogLevel(level, lvl)) {
        error = "unknown log level '" + level + "' (debug, info, warning, error)";
        return false;
    }
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    constexpr const char* kPattern = "[%H:%M:%S.%e] [%l] %v";
    if (!logFile.empty()) {
        try {
            // The flag true truncates an existing file, so a start does not append to the previous
            // log.
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile, true);
            // Opening proves little (a full disk, /dev/full): the first line is written and flushed
            // now, so a log that cannot be kept stops the start instead of vanishing unseen.
            file->set_pattern(kPattern);
            // Handed straight to the sink, past any logger's level check, so this line is in the
            // file even at level "off".
            file->log(spdlog::details::log_msg("skyturn", spdlog::level::info,
                                               "LOG: skyturn " SKYTURN_VERSION " writes this log"));
            file->flush();
            sinks.push_back(std::move(file));
        } catch (const spdlog::spdlog_ex& e) {
            error = "cannot write log file " + logFile + ": " + e.what();
            return false;
        }
    }
    auto logger = std::make_shared<spdlog::logger>("skyturn", sinks.begin(), sinks.end());
    logger->set_pattern(kPattern);
    logger->set_level(lvl);
    // Someone following the log file as the game runs (tools/mouse-replay) sees each line at once.
    logger->flush_on(logFile.empty() ? spdlog::level::warn : spdlog::level::trace);
    spdlog::set_default_logger(logger);
    return true;
}

// The payload is a view into the caller's buffer, so its text is copied; base_sink holds its mutex
// around this call.
void CaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
    lines_.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
}

bool CaptureSink::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [text](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

// Counts lines, not occurrences: a line with the text twice adds one.
std::size_t CaptureSink::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [text](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

LogCapture::LogCapture() : sink_(std::make_shared<CaptureSink>()) {
    auto logger = spdlog::default_logger();
    logger->sinks().push_back(sink_);
    // Tests read debug lines too; the level is restored with the sink.
    previousLevel_ = logger->level();
    // The level is only ever lowered: info becomes debug, while trace stays as it is.
    if (previousLevel_ > spdlog::level::debug)
        logger->set_level(spdlog::level::debug);
}

// Nested captures must end in reverse order: starting from info, the outer one saved info and the
// inner one debug, so the outer one has to restore last.
LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    spdlog::default_logger()->set_level(previousLevel_);
}

} // namespace platform
