#pragma once
// Where F12 puts its pictures: the desktop's pictures folder, where a person looks for them, else
// the game's data folder. The pictures folder is, in this order, $XDG_PICTURES_DIR, the
// XDG_PICTURES_DIR line of the user's user-dirs.dirs (what xdg-user-dir PICTURES reads) and
// ~/Pictures; a folder that is the home folder itself does not count (the XDG way of saying "none").

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

// Reads an environment variable; nullopt when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The folder for screenshots, created when it is missing; `dataDir` when no pictures folder can be
// used.
std::filesystem::path screenshotFolder(const std::filesystem::path& dataDir, const EnvironmentReader& env);
// The same with the process's environment.
std::filesystem::path screenshotFolder(const std::filesystem::path& dataDir);

} // namespace host
