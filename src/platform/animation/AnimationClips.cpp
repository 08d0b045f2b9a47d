/*
 * Turns clip files into checked AnimationClip objects and keeps the results for the whole process.
 * load() checks the name, looks in the cache and otherwise reads the file and hands its JSON to
 * parse(), which walks the tracks and events with the read helpers. The helpers go on after a
 * problem where they can, so one pass reports as many faults of a file as possible, all through
 * one Checker. A clip comes out only if its own parse added no errors, and failures are cached
 * along with their messages.
 */
#include "platform/animation/AnimationClips.h"

#include "platform/Reflection.h"
#include "platform/Transform.h"
#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>

namespace platform {

using nlohmann::json;

namespace {

// Collects the problems of one file; keys are paths such as "tracks[2].keys[0].v".
class Checker {
public:
    Checker(const std::string& file, std::vector<LoadError>& errors) : file_(file), errors_(errors) {}
    // Only records the problem; the caller decides whether to go on. The empty second member
    // leaves that part of the error unset, as a clip file is located by file and key alone.
    void fail(std::string key, std::string message) {
        errors_.push_back({file_, "", std::move(key), std::move(message)});
    }
    void onlyKeys(const json& obj, const std::string& prefix,
                  std::initializer_list<std::string_view> allowed) {
        for (const auto& item : obj.items())
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
                fail(prefix + item.key(), "unknown key");
    }

private:
    // Both are references, so the file name and the error list must outlive the checker. parse()
    // makes it as a local over its own parameters.
    const std::string& file_;
    std::vector<LoadError>& errors_;
};

// Matches the exact lower-case names and leaves out untouched when none fits.
bool parseProperty(const std::string& s, TrackProperty& out) {
    static const std::pair<std::string_view, TrackProperty> table[] = {{"position", TrackProperty::Position},
                                                                       {"rotation", TrackProperty::Rotation},
                                                                       {"scale", TrackProperty::Scale},
                                                                       {"active", TrackProperty::Active},
                                                                       {"color", TrackProperty::Color}};
    for (const auto& [name, value] : table)
        if (s == name)
            return out = value, true;
    return false;
}

bool parseInterpolation(const std::string& s, Interpolation& out) {
    static const std::pair<std::string_view, Interpolation> table[] = {{"linear", Interpolation::Linear},
                                                                       {"smooth", Interpolation::Smooth},
                                                                       {"constant", Interpolation::Constant}};
    for (const auto& [name, value] : table)
        if (s == name)
            return out = value, true;
    return false;
}

// A key or event time: a number within the clip. length < 0 when the clip's own length is bad.
bool readTime(const json& obj, const std::string& key, float length, Checker& check, float& out) {
    if (!obj.contains("t"))
        return check.fail(key, "missing"), false;
    const json& t = obj["t"];
    if (!t.is_number())
        return check.fail(key, "expected a number of seconds"), false;
    out = t.get<float>();
    // Without a usable clip length only negative times can be refused. With length 2, a time of
    // 2.5 fails and 2 itself passes; with the length missing (-1), 2.5 passes here, and the clip
    // is still dropped for its length.
    if (length < 0.0f && out < 0.0f)
        return check.fail(key, "expected a time of 0 seconds or more"), false;
    if (length >= 0.0f && (out < 0.0f || out > length))
        return check.fail(key, fmt::format("expected a time from 0 to {} seconds", length)), false;
    return true;
}

// Converts one key's value to the vec4 form that AnimationTrack stores, with unused components at
// 0. The accepted JSON depends on the property, which is why readTrack() must know the property
// first. On failure err holds the message without the key, which the caller adds.
bool readValue(const json& v, TrackProperty property, glm::vec4& out, std::string& err) {
    float f[4];
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Scale:
        if (!detail::readFloats(v, f, 3, err))
            return false;
        out = {f[0], f[1], f[2], 0.0f};
        return true;
    case TrackProperty::Rotation:
        if (v.is_object() && v.size() == 1 && v.contains("quat")) {
            if (!detail::readFloats(v["quat"], f, 4, err))
                return err = "quat: " + err, false;
            const glm::vec4 q(f[0], f[1], f[2], f[3]);
            const float len = glm::length(q);
            // A quaternion of almost no length has no direction to keep, and dividing by it would
            // give infinite or undefined components. Others are scaled to unit length: [0, 0, 0,
            // 2] has length 2 and becomes (0, 0, 0, 1).
            if (len < 1e-6f)
                return err = "quat: the quaternion has no length", false;
            out = q / len;
            return true;
        }
        // Not a quat object, so it must be three euler angles. The message from readFloats is
        // replaced because it would mention only the array and not the other form.
        if (!detail::readFloats(v, f, 3, err)) {
            err = R"(expected an array of 3 numbers (euler degrees) or {"quat": [x, y, z, w]})";
            return false;
        }
        out = vec4FromQuat(quatFromEuler({f[0], f[1], f[2]}));
        return true;
    case TrackProperty::Color:
        if (!detail::readFloats(v, f, 4, err))
            return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    case TrackProperty::Active:
        if (!v.is_boolean())
            return err = "expected a boolean", false;
        out = glm::vec4(v.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    return false;
}

// Adds the track to the clip only if every part of it was good. Problems go through the local
// fail, which also clears ok, or straight to the checker where the function returns at once.
void readTrack(const json& tj, const std::string& at, float length, Checker& check, AnimationClip& clip) {
    if (!tj.is_object())
        return check.fail(at, "expected an object");
    check.onlyKeys(tj, at + ".", {"path", "property", "interpolation", "keys"});
    AnimationTrack track;
    bool ok = true;
    auto fail = [&](const std::string& key, std::string message) {
        check.fail(key, std::move(message));
        ok = false;
    };
    if (tj.contains("path")) {
        if (tj["path"].is_string())
            track.path = tj["path"].get<std::string>();
        else
            fail(at + ".path", "expected a string");
    }
    if (!tj.contains("property"))
        fail(at + ".property", "missing");
    else if (!tj["property"].is_string() || !parseProperty(tj["property"].get<std::string>(), track.property))
        fail(at + ".property", "expected one of position, rotation, scale, active");
    if (tj.contains("interpolation") &&
        (!tj["interpolation"].is_string() ||
         !parseInterpolation(tj["interpolation"].get<std::string>(), track.interpolation)))
        fail(at + ".interpolation", "expected one of linear, smooth, constant");
    if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
        check.fail(at + ".keys", "expected a non-empty array of keys");
        return;
    }
    if (!ok)
        return; // the values of the keys depend on the property
    const json& keys = tj["keys"];
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string kat = fmt::format("{}.keys[{}]", at, k);
        const json& kj = keys[k];
        if (!kj.is_object()) {
            fail(kat, "expected an object");
            continue;
        }
        check.onlyKeys(kj, kat + ".", {"t", "v"});
        Keyframe key;
        // readTime() has reported its own problem, so only ok is cleared here. Equal times are
        // allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at 1 gives the value of
        // the second key at 1.
        if (!readTime(kj, kat + ".t", length, check, key.time))
            ok = false;
        else if (!track.keys.empty() && key.time < track.keys.back().time)
            fail(kat + ".t", "keys must be in time order");
        std::string err;
        if (!kj.contains("v"))
            fail(kat + ".v", "missing");
        else if (!readValue(kj["v"], track.property, key.value, err))
            fail(kat + ".v", err);
        // Pushed even when it was wrong, so that the next key has a neighbour to be compared with;
        // ok is false by then and the track is not kept.
        track.keys.push_back(key);
    }
    // Two tracks for one property of one object would overwrite each other. The comparison is with
    // accepted tracks only, so a repeat of a track that failed is not reported as a second one.
    for (const AnimationTrack& other : clip.tracks)
        if (other.path == track.path && other.property == track.property)
            fail(at, "a second track for the same path and property");
    if (ok) {
        // Tangents need the neighbours on both sides, so they wait until all keys are in.
        track.computeTangents();
        clip.tracks.push_back(std::move(track));
    }
}

// Checks the time and the operation independently, so an event with both wrong gives two errors.
// It is added only when both are good.
void readEvent(const json& ej, const std::string& at, float length, Checker& check, AnimationClip& clip) {
    if (!ej.is_object())
        return check.fail(at, "expected an object");
    check.onlyKeys(ej, at + ".", {"t", "op"});
    AnimationEvent event;
    const bool timeOk = readTime(ej, at + ".t", length, check, event.time);
    if (!ej.contains("op") || !ej["op"].is_string() || ej["op"].get<std::string>().empty())
        return check.fail(at + ".op", "expected an operation name");
    event.operation = ej["op"].get<std::string>();
    if (timeOk)
        clip.events.push_back(std::move(event));
}

// Keeps clip names relative and with forward slashes; a subfolder such as "planes/run" passes. The
// test for ".." looks at the whole text, so "a..b" is refused as well.
bool validName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationClips::parse(const json& doc, std::string name,
                                                           const std::string& file,
                                                           std::vector<LoadError>& errors) {
    // The caller's list may already hold problems of other files, so success is judged by growth:
    // 3 errors before and 3 after still means a good clip.
    const std::size_t errorsBefore = errors.size();
    Checker check(file, errors);
    if (!doc.is_object()) {
        check.fail("", "expected a JSON object");
        return nullptr;
    }
    check.onlyKeys(doc, "", {"length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    float length = -1.0f; // unknown: key times are then not range-checked
    if (!doc.contains("length"))
        check.fail("length", "missing");
    else if (!doc["length"].is_number() || doc["length"].get<float>() <= 0.0f)
        check.fail("length", "expected a number of seconds above 0");
    else
        length = doc["length"].get<float>();
    // May store -1 here, but then an error was recorded above and the clip is not returned.
    clip->length = length;
    if (doc.contains("loop")) {
        if (doc["loop"].is_boolean())
            clip->loop = doc["loop"].get<bool>();
        else
            check.fail("loop", "expected a boolean");
    }
    if (doc.contains("tracks")) {
        const json& tracks = doc["tracks"];
        if (!tracks.is_array())
            check.fail("tracks", "expected an array");
        else
            for (std::size_t i = 0; i < tracks.size(); ++i)
                readTrack(tracks[i], fmt::format("tracks[{}]", i), length, check, *clip);
    }
    if (doc.contains("events")) {
        const json& events = doc["events"];
        if (!events.is_array())
            check.fail("events", "expected an array");
        else
            for (std::size_t i = 0; i < events.size(); ++i)
                readEvent(events[i], fmt::format("events[{}]", i), length, check, *clip);
        // Unlike keys, events may be listed in any order in the file. The stable sort keeps the
        // file's order for equal times, so handlers due at the same moment run as written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (errors.size() != errorsBefore)
        return nullptr;
    return clip;
}

AnimationClips& AnimationClips::shared() {
    static AnimationClips clips;
    return clips;
}

std::shared_ptr<const AnimationClip> AnimationClips::load(const std::filesystem::path& contentDir,
                                                          std::string_view name,
                                                          std::vector<LoadError>& errors) {
    const std::string file = "clips/" + std::string(name) + ".json";
    // Refused before any path is built from the name. This answer is not cached, so each call with
    // such a name adds the error again.
    if (!validName(name)) {
        errors.push_back({file, "", "", "not a clip name (a name or path below clips/, without \"..\")"});
        return nullptr;
    }
    const std::filesystem::path path = contentDir / "clips" / (std::string(name) + ".json");
    // The normal form makes "planes/run" and "planes/./run" share one entry, and the content
    // folder in the key keeps clips of different folders apart.
    const std::string key = path.lexically_normal().string();
    if (auto it = cache_.find(key); it != cache_.end()) {
        // A known bad clip gives its errors to every caller, so each of them can report why it got
        // nullptr.
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return it->second.clip;
    }
    // Errors are gathered in the entry first and copied to the caller afterwards; the cached list
    // thus never includes what the caller's list held before.
    Entry entry;
    bool missing = false;
    if (const auto doc = readJsonFile(contentDir, file, entry.errors, missing))
        entry.clip = parse(doc->root, std::string(name), file, entry.errors);
    else if (missing)
        entry.errors.push_back({file, "", "", "no such clip file"});
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    // Stored even when the clip is null, which is what stops a bad file from being read again
    // until clear().
    return cache_.emplace(key, std::move(entry)).first->second.clip;
}

} // namespace platform
