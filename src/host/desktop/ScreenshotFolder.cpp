#include "host/desktop/ScreenshotFolder.h"

#include <cstdlib>
#include <fstream>
#include <spdlog/spdlog.h>
#include <system_error>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

// "$HOME/Pictures" or "/abs/path" as user-dirs.dirs writes them; relative paths are below home.
fs::path expandHome(std::string value, const fs::path& home) {
    if (value.rfind("$HOME", 0) == 0) {
        value.erase(0, 5);
        while (!value.empty() && value.front() == '/')
            value.erase(0, 1);
        return home / value;
    }
    const fs::path p(value);
    return p.is_absolute() ? p : home / p;
}

// The XDG_PICTURES_DIR line of user-dirs.dirs, when there is one.
std::optional<fs::path> userDirsPictures(const fs::path& configHome, const fs::path& home) {
    std::ifstream in(configHome / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return expandHome(value, home);
    }
    return std::nullopt;
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    return (a / "").lexically_normal() == (b / "").lexically_normal(); // "/home/x" is "/home/x/"
}

// Exists as a folder, or can be made one.
bool usable(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    return fs::create_directories(folder, ec) && !ec;
}

} // namespace

fs::path screenshotFolder(const fs::path& dataDir, const EnvironmentReader& env) {
    const std::optional<std::string> homeText = env("HOME");
    const fs::path home = homeText && !homeText->empty() ? fs::path(*homeText) : fs::path();
    std::vector<fs::path> candidates;
    if (const auto xdg = env("XDG_PICTURES_DIR"); xdg && !xdg->empty())
        candidates.push_back(expandHome(*xdg, home));
    if (!home.empty()) {
        const auto configText = env("XDG_CONFIG_HOME");
        const fs::path config =
            configText && fs::path(*configText).is_absolute() ? fs::path(*configText) : home / ".config";
        if (auto fromFile = userDirsPictures(config, home))
            candidates.push_back(*fromFile);
        // Only a Pictures folder the person already has; the game does not make one in their home.
        std::error_code ec;
        if (fs::is_directory(home / "Pictures", ec))
            candidates.push_back(home / "Pictures");
    }
    for (const fs::path& c : candidates) {
        if (!home.empty() && sameFolder(c, home))
            continue; // the XDG way of saying there is no pictures folder
        if (usable(c))
            return c;
        spdlog::warn("HOST: the pictures folder {} cannot be used for screenshots", c.string());
    }
    if (!usable(dataDir))
        spdlog::warn("HOST: the data folder {} cannot be made for screenshots", dataDir.string());
    return dataDir;
}

fs::path screenshotFolder(const fs::path& dataDir) {
    return screenshotFolder(dataDir, [](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name))
            return std::string(v);
        return std::nullopt;
    });
}

} // namespace host
