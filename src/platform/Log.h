#pragma once
// Logging on spdlog. The game's own debug lines are part of its behaviour and are written verbatim
// (many in Russian, UTF-8); engine lines carry a tag ("ENGINE: ", "CONTENT: ", "STORE: ").

#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace platform {

// Sets up the default logger: standard error, and a file when logFile is not empty.
// level: "debug", "info", "warning", "error" (also "trace", "off"). False on a bad level or file.
bool initLogging(const std::string& level, const std::string& logFile, std::string& error);
bool parseLogLevel(const std::string& name, spdlog::level::level_enum& out);

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// Keeps every line in memory, for tests and for the headless report.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::vector<LogLine> lines_;
};

// Adds a capture sink to the default logger until destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const CaptureSink& sink() const { return *sink_; }
    bool contains(std::string_view text) const { return sink_->contains(text); }
    std::size_t count(std::string_view text) const { return sink_->count(text); }
    void clear() { sink_->clear(); }

private:
    std::shared_ptr<CaptureSink> sink_;
    spdlog::level::level_enum previousLevel_;
};

} // namespace platform
