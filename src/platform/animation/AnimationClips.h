#pragma once
// The clip cache: each content/clips/<name>.json is read and checked once, then shared. A clip with
// any problem is not used at all; every problem is reported with the file and the key.

#include "platform/animation/AnimationClip.h"
#include "platform/content/ContentLoader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationClips {
public:
    // The process's cache: scenes check their clips through it when they load, and players take
    // the same parsed clips from it later.
    static AnimationClips& shared();

    // The clip of <contentDir>/clips/<name>.json; nullptr, with the problems added to errors, when it
    // is missing or wrong. The answer is kept, good or bad, so a bad file is read once.
    std::shared_ptr<const AnimationClip> load(const std::filesystem::path& contentDir, std::string_view name,
                                              std::vector<LoadError>& errors);
    // Checks and converts one clip document; file names it in the errors ("clips/jeep_HOD1.json").
    static std::shared_ptr<const AnimationClip> parse(const nlohmann::json& doc, std::string name,
                                                      const std::string& file,
                                                      std::vector<LoadError>& errors);

    // Forgets every clip (players keep the ones they hold).
    void clear() { cache_.clear(); }
    std::size_t size() const { return cache_.size(); }

private:
    struct Entry {
        std::shared_ptr<const AnimationClip> clip; // nullptr for a file that failed
        std::vector<LoadError> errors;             // why it failed, repeated to each caller
    };
    std::map<std::string, Entry, std::less<>> cache_; // by full file path
};

} // namespace platform
