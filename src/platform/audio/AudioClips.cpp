/*
 * Turns a sound name into a file path, and that path into a decoded clip or a remembered failure.
 * The directories are searched on each call, but a file's contents are read only when its path has
 * no entry yet. An entry, good or bad, stays until the cache is cleared.
 */
#include "platform/audio/AudioClips.h"

#include <fstream>
#include <vector>

namespace platform {

namespace {
// Large enough for minutes of stereo music, small enough that a wrong file cannot eat the memory.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// Clip names are paths below sounds/; nothing may climb out of it.
bool validName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..")
            return false;
    return true;
}
} // namespace

std::shared_ptr<const AudioClip> AudioClips::load(const std::vector<std::filesystem::path>& soundDirs,
                                                  std::string_view name, std::string& error) {
    if (!validName(name) || soundDirs.empty()) {
        error = "bad sound name '" + std::string(name) + "'";
        return nullptr;
    }
    const std::string fileName = std::string(name) + ".wav";
    // When no directory has the file, the first one's path stands in, so the failure has a path to
    // report and to be remembered under.
    std::filesystem::path file = soundDirs.front() / fileName;
    for (const auto& dir : soundDirs) {
        std::error_code exists;
        if (std::filesystem::is_regular_file(dir / fileName, exists)) {
            file = dir / fileName;
            break;
        }
    }
    const std::string key = file.string();
    if (auto it = entries_.find(key); it != entries_.end()) {
        error = it->second.error;
        return it->second.clip;
    }
    // The entry is made before the file is touched, so each failure below is stored in it and
    // later calls return the same error from the lookup above.
    Entry& entry = entries_[key];
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        entry.error = key + ": cannot read: " + ec.message();
    } else if (size > kMaxFileBytes) {
        entry.error = key + ": " + std::to_string(size) + " bytes is too large for a sound";
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            entry.error = key + ": cannot read the file";
        else
            entry.clip = AudioClip::fromWav(std::string(name), bytes, key, entry.error);
    }
    error = entry.error;
    return entry.clip;
}

} // namespace platform
