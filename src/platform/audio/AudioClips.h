#pragma once
// The clip cache: each content/sounds/<name>.wav is read and decoded once. A file that fails is
// remembered too, so a sound played every frame does not read the disk every frame.

#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClips {
public:
    // The clip `name` from the first of soundDirs that has <name>.wav, or nullptr and an error naming
    // the file.
    std::shared_ptr<const AudioClip> load(const std::vector<std::filesystem::path>& soundDirs,
                                          std::string_view name, std::string& error);
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip; // nullptr when the file failed
        std::string error;                     // why it failed
    };
    std::map<std::string, Entry, std::less<>> entries_; // by file path
};

} // namespace platform
