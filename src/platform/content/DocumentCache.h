#pragma once
// Parsed content files kept between loads: every mission end reloads the battle scene, and its files
// are parsed again only when they have changed. A file counts as changed when its size or its
// modification time (to the nanosecond) differs from when it was parsed.

#include "platform/content/JsonDocument.h"
#include "platform/content/LoadError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class DocumentCache {
public:
    explicit DocumentCache(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // contentDir/relativePath parsed, as readJsonFile gives it; the kept document while the file is
    // unchanged. Files that cannot be read or parsed are not kept: each read reports them again.
    std::shared_ptr<const JsonDocument> read(const std::string& relativePath, std::vector<LoadError>& errors,
                                             bool& missing);

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Stamp {
        std::int64_t size = -1;
        std::int64_t modifiedNs = 0; // modification time, nanoseconds since the epoch
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const JsonDocument> document;
    };
    // The file's size and modification time; false when it is not a regular file.
    static bool stampOf(const std::filesystem::path& path, Stamp& out);

    std::filesystem::path contentDir_;               // content/ of the game
    std::unordered_map<std::string, Entry> entries_; // by path relative to contentDir_
};

} // namespace platform
