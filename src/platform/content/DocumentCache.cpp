#include "platform/content/DocumentCache.h"

#include <sys/stat.h>

namespace platform {

bool DocumentCache::stampOf(const std::filesystem::path& path, Stamp& out) {
    // One stat call: size and time together, cheaper than three filesystem queries per file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.size = static_cast<std::int64_t>(st.st_size);
    out.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<const JsonDocument> DocumentCache::read(const std::string& relativePath,
                                                        std::vector<LoadError>& errors, bool& missing) {
    // The stamp is taken before reading: a file written while it is read is read again next time.
    Stamp stamp;
    const bool present = stampOf(contentDir_ / relativePath, stamp);
    auto it = entries_.find(relativePath);
    if (present && it != entries_.end() && it->second.stamp == stamp) {
        missing = false;
        return it->second.document;
    }
    if (it != entries_.end())
        entries_.erase(it);
    std::shared_ptr<const JsonDocument> document = readJsonFile(contentDir_, relativePath, errors, missing);
    if (document && present)
        entries_[relativePath] = {stamp, document};
    return document;
}

} // namespace platform
