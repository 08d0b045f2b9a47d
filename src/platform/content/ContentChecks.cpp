/*
 * Keeps one check function per type and field name, in a table created on first use, and finds the
 * nearest one for a type by walking up its chain of bases.
 */
#include "platform/content/ContentChecks.h"

#include "platform/Reflection.h"

#include <map>
#include <utility>

namespace platform {

namespace {
std::map<std::pair<const TypeInfo*, std::string>, ContentCheck, std::less<>>& checks() {
    static std::map<std::pair<const TypeInfo*, std::string>, ContentCheck, std::less<>> table;
    return table;
}
} // namespace

void addContentCheck(const TypeInfo& type, std::string field, ContentCheck check) {
    // A second check for the same type and field replaces the first.
    checks()[{&type, std::move(field)}] = std::move(check);
}

const ContentCheck* findContentCheck(const TypeInfo& type, std::string_view field) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = checks().find(std::pair<const TypeInfo*, std::string>(t, std::string(field)));
        if (it != checks().end())
            return &it->second;
    }
    return nullptr;
}

} // namespace platform
