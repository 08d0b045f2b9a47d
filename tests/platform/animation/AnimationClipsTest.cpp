// Clip files: what a good one turns into, and how a bad one is reported (file and key, no clip).

#include "platform/animation/AnimationClips.h"
#include "support/TestWorld.h"

#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace platform;
using nlohmann::json;
using testing_support::TempDir;

namespace {

// Puts a newline after each error's text, so no errors give an empty string and a single error
// ends in a newline, which the exact comparison in the last test counts on.
std::string joined(const std::vector<LoadError>& errors) {
    std::string all;
    for (const LoadError& e : errors)
        all += e.text() + "\n";
    return all;
}

// glm::angle has no sign, so the sign comes from the rotation's axis: when it points away from the
// given axis the result is negative. A turn of 45 degrees the wrong way about z thus reads -45 and
// not 45.
float angleAbout(const glm::vec4& key, const glm::vec3& axis) {
    const glm::quat q = quatFromVec4(key);
    return glm::degrees(glm::angle(q)) * (glm::dot(glm::axis(q), axis) < 0 ? -1.0f : 1.0f);
}

// The numbers below belong to the sample_flight clip in the test data folder; a change to its
// keys, events or track order has to be matched here.
TEST(AnimationClipsTest, GoodClipBecomesTracksAndEventsInTimeOrder) {
    AnimationClips clips;
    std::vector<LoadError> errors;
    auto clip = clips.load(SKYTURN_TEST_DATA_DIR, "sample_flight", errors);
    ASSERT_TRUE(clip) << joined(errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(clip->name, "sample_flight");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 6u);

    const AnimationTrack& move = clip->tracks[0];
    EXPECT_EQ(move.path, "");
    EXPECT_EQ(move.property, TrackProperty::Position);
    EXPECT_NEAR(move.sample(0.5f).x, 2.5f, 1e-5);
    EXPECT_NEAR(move.sample(0.5f).z, -1.0f, 1e-5);
    EXPECT_NEAR(move.sample(9.0f).x, 10.0f, 1e-5) << "the last key holds after the end";

    // Euler keys and quaternion keys slerp at an even rate: 45 degrees of roll at 0.5 s, 135 at 1.5 s.
    const AnimationTrack& spin = clip->tracks[1];
    EXPECT_EQ(spin.path, "propeller");
    EXPECT_NEAR(angleAbout(spin.sample(0.5f), {0, 0, 1}), 45.0f, 1e-3);
    EXPECT_NEAR(angleAbout(spin.sample(1.5f), {0, 0, 1}), 135.0f, 1e-3);

    // Smooth between two keys eases in and out: a quarter of the time covers 15.625 % of the way.
    EXPECT_NEAR(clip->tracks[2].sample(0.5f).x, 1.0f + 2.0f * 0.15625f, 1e-5);

    // Smooth through an inner key keeps its speed there: no kink.
    const AnimationTrack& wing = clip->tracks[3];
    // The speed on both sides of the inner key at 1 s is taken as a difference over 1 ms. With a
    // kink the two would differ clearly; the tolerance of 1e-2 leaves room for the curve's bend
    // within that millisecond.
    const float h = 1e-3f;
    const float before = (wing.sample(1.0f).x - wing.sample(1.0f - h).x) / h;
    const float after = (wing.sample(1.0f + h).x - wing.sample(1.0f).x) / h;
    EXPECT_NEAR(before, after, 1e-2);
    EXPECT_NEAR(wing.sample(1.0f).x, 1.0f, 1e-5);

    // Active keys step, whatever the interpolation says; constant keys hold until the next.
    EXPECT_EQ(clip->tracks[4].sample(1.49f).x, 0.0f);
    // A key counts from its exact time on: at 1.49 s the value is still 0, at 1.5 s it is already
    // 1. Active is carried in x as 0 or 1.
    EXPECT_EQ(clip->tracks[4].sample(1.5f).x, 1.0f);
    EXPECT_EQ(clip->tracks[5].sample(0.99f).y, 1.0f);
    EXPECT_EQ(clip->tracks[5].sample(1.0f).y, 2.0f);

    // Events at equal times must not swap, because their operations are called in this order; the
    // last one sits exactly at the clip's length of 2 s and is still valid.
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].operation, "honk") << "equal times keep the file's order";
    EXPECT_EQ(clip->events[1].operation, "wave");
    EXPECT_EQ(clip->events[2].operation, "arrive");
    EXPECT_FLOAT_EQ(clip->events[2].time, 2.0f);

    // Read once, then shared.
    EXPECT_EQ(clips.load(SKYTURN_TEST_DATA_DIR, "sample_flight", errors), clip);
    // A count of 1 shows that the second load added no second copy under the same name.
    EXPECT_EQ(clips.size(), 1u);
}

// The documents go straight to parse, with no file on disk; the path passed in is what the
// messages show. Each has to be well-formed JSON, since json::parse would otherwise throw before
// the clip rules are reached.
TEST(AnimationClipsTest, BadClipsNameTheFileAndTheKey) {
    struct Case {
        const char* doc;
        const char* expected; // a piece of the error text
    };
    // Indexes in the messages count from 0, so a fault in the first key of the second track is
    // tracks[1].keys[0]. Time limits come from the document's own length: 2.5 is refused in a clip
    // of 2 s.
    const Case cases[] = {
        {R"([1, 2])", "clips/bad.json: expected a JSON object"},
        {R"({"tracks": []})", "clips/bad.json: key 'length': missing"},
        {R"({"length": 0})", "key 'length': expected a number of seconds above 0"},
        {R"({"length": 1, "lenght": 2})", "key 'lenght': unknown key"},
        {R"({"length": 1, "loop": "yes"})", "key 'loop': expected a boolean"},
        {R"({"length": 1, "tracks": {}})", "key 'tracks': expected an array"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [{"t": 0, "v": [0, 0, 0]}]}]})",
         "key 'tracks[0].property': expected one of position, rotation, scale, active"},
        {R"({"length": 1, "tracks": [{"keys": [{"t": 0, "v": [0, 0, 0]}]}]})",
         "key 'tracks[0].property': missing"},
        {R"({"length": 1, "tracks": [{"property": "scale", "keys": []}]})",
         "key 'tracks[0].keys': expected a non-empty array of keys"},
        {R"({"length": 1, "tracks": [{"property": "scale", "interpolation": "cubic", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})",
         "key 'tracks[0].interpolation': expected one of linear, smooth, constant"},
        {R"({"length": 1, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}]},
                                     {"path": "a", "property": "position", "keys": [{"t": 0, "v": [1, "2", 3]}]}]})",
         "clips/bad.json: key 'tracks[1].keys[0].v': expected an array of 3 numbers"},
        {R"({"length": 1, "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": [0, 90]}]}]})",
         "key 'tracks[0].keys[0].v': expected an array of 3 numbers (euler degrees) or {\"quat\""},
        {R"({"length": 1, "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": {"quat": [0, 0, 0, 0]}}]}]})",
         "key 'tracks[0].keys[0].v': quat: the quaternion has no length"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"t": 0, "v": 1}]}]})",
         "key 'tracks[0].keys[0].v': expected a boolean"},
        {R"({"length": 2, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 2.5, "v": [1, 1, 1]}]}]})",
         "key 'tracks[0].keys[1].t': expected a time from 0 to 2 seconds"},
        {R"({"length": 2, "tracks": [{"property": "scale", "keys": [{"t": 1, "v": [1, 1, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]})",
         "key 'tracks[0].keys[1].t': keys must be in time order"},
        {R"({"length": 1, "tracks": [{"property": "scale", "keys": [{"v": [1, 1, 1]}]}]})",
         "key 'tracks[0].keys[0].t': missing"},
        {R"({"length": 1, "tracks": [{"property": "scale", "keys": [{"t": 0, "value": [1, 1, 1]}]}]})",
         "key 'tracks[0].keys[0].value': unknown key"},
        {R"({"length": 1, "tracks": [{"path": "p", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}]},
                                     {"path": "p", "property": "scale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]})",
         "key 'tracks[1]': a second track for the same path and property"},
        {R"({"length": 1, "events": [{"t": 0.5}]})", "key 'events[0].op': expected an operation name"},
        {R"({"length": 1, "events": [{"t": -0.5, "op": "fire"}]})",
         "key 'events[0].t': expected a time from 0 to 1"},
        {R"({"length": 1, "events": [{"t": 0.5, "op": "fire", "arg": 2}]})",
         "key 'events[0].arg': unknown key"},
    };
    for (const Case& c : cases) {
        std::vector<LoadError> errors;
        auto clip = AnimationClips::parse(json::parse(c.doc), "bad", "clips/bad.json", errors);
        // One fault is enough to get no clip at all. The text is searched in all errors together,
        // so further errors would not fail a case; the next test does the counting.
        EXPECT_FALSE(clip) << c.doc;
        EXPECT_NE(joined(errors).find(c.expected), std::string::npos)
            << "clip: " << c.doc << "\nwanted: " << c.expected << "\ngot: " << joined(errors);
    }
}

// Parsing has to go on after a fault, even within one track or one event: both entries here carry
// two faults. Stopping at the first would give one error, stopping once per entry three.
TEST(AnimationClipsTest, EveryProblemOfAFileIsReported) {
    std::vector<LoadError> errors;
    AnimationClips::parse(json::parse(R"({"length": -1, "tracks": [{"property": "x", "keys": []}],
                                          "events": [{"op": ""}]})"),
                          "bad", "clips/bad.json", errors);
    EXPECT_EQ(errors.size(), 5u) << joined(errors); // length, property, keys, event time and operation
}

TEST(AnimationClipsTest, MissingUnreadableAndBadFilesAreErrorsKeptForTheNextAsk) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "clips");
    // The stream is a temporary, so the file is closed and complete before the first load. The
    // text has 25 characters, which puts the error at column 26, just past its end.
    std::ofstream(content.path() / "clips" / "truncated.json") << R"({"length": 1, "tracks": [)";
    AnimationClips clips;
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"nothere", "clips/nothere.json: no such clip file"},
        {"truncated", "clips/truncated.json: malformed JSON at line 1, column 26"},
        {"../scenes/Level1", "not a clip name"},
    };
    for (const Case& c : cases) {
        for (int ask = 0; ask < 2; ++ask) {
            // A fresh list for each ask: the second has to report the failure again and not just
            // return no clip because the first one already failed.
            std::vector<LoadError> errors;
            EXPECT_FALSE(clips.load(content.path(), c.name, errors));
            EXPECT_NE(joined(errors).find(c.expected), std::string::npos) << c.name << ": " << joined(errors);
        }
    }
    // The example from the data folder: a file with a wrong key value.
    std::vector<LoadError> errors;
    EXPECT_FALSE(clips.load(SKYTURN_TEST_DATA_DIR, "broken_keys", errors));
    // Compared whole, so the file must give exactly one error, with the newline that joined adds.
    EXPECT_EQ(joined(errors),
              "clips/broken_keys.json: key 'tracks[2].keys[0].v': expected an array of 3 numbers\n");
}

} // namespace
