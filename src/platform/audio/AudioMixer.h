#pragma once
// A mixer: a tree of groups and the float parameters exposed on them. The engine owns one mixer per
// kind of sound, "Music" and "Sounds", so the music and the sound effects have volumes of their own.
// A mixer's root group carries the mixer's name; a group's gain is the product of the parameters
// bound to it and its parent's gain. Every mixer exposes "MyVolume" on its root. Parameters are in
// decibels, the unit volume sliders and settings are stored in: 0 dB is full volume, -80 dB and
// below is silence.

#include "platform/Reflection.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f; // silence
    static constexpr float kMaxDecibels = 20.0f;  // ten times louder; more only clips
    static constexpr const char* kVolume = "MyVolume";

    // A mixer with the root group `name` and "MyVolume" on it at 0 dB.
    explicit AudioMixer(std::string name);

    const std::string& name() const { return groups_.front().name; }

    // A new group under parent (a group of this mixer; its root by default). False and logged when
    // the name is taken or the parent is unknown.
    bool addGroup(std::string name, std::string_view parent = {});
    bool hasGroup(std::string_view name) const;

    // Binds a parameter to the groups it drives (replacing an earlier binding of that name on this
    // mixer) and sets it to defaultDecibels. Unknown groups are logged and left out.
    void exposeParameter(std::string name, const std::vector<std::string>& groups,
                         float defaultDecibels = 0.0f);
    // False (and logged) for a parameter that was never exposed. Values are clamped to
    // [kMinDecibels, kMaxDecibels]; NaN keeps the old value.
    bool setFloat(std::string_view name, float decibels);
    bool getFloat(std::string_view name, float& decibels) const;

    // Linear gain of one of this mixer's groups with its parents; 1 for a group it does not own.
    float groupGain(std::string_view group) const;

    static float decibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent = -1; // index into groups_, -1 for the root
    };
    struct Parameter {
        std::string name;
        std::vector<int> groups; // indices into groups_
        float decibels = 0.0f;   // current value, clamped to [kMinDecibels, kMaxDecibels]
    };
    int groupIndex(std::string_view name) const;
    Parameter* parameter(std::string_view name);
    const Parameter* parameter(std::string_view name) const;

    std::vector<Group> groups_;         // the root first; parents come before their children
    std::vector<Parameter> parameters_; // in the order they were exposed
    // groupGain per group index, asked for by every playing voice every frame; emptied by any change.
    mutable std::vector<float> gains_;
};

// The mixers every engine has, in the order the audio system makes them.
inline constexpr std::array<std::string_view, 2> kEngineMixers = {"Music", "Sounds"};

// A scene field naming one of the engine's mixers: {"mixer": "Music"} in content, null for none.
// AudioSystem::mixer(ref) gives the mixer.
struct AudioMixerRef {
    std::string name; // one of kEngineMixers; empty when not set
    bool operator==(const AudioMixerRef&) const = default;
};

template <> struct FieldTraits<AudioMixerRef> {
    static constexpr const char* kind = "mixer reference";
    static bool read(const json& v, AudioMixerRef& out, const RefResolver&, std::string& err);
    static json write(const AudioMixerRef& v);
};

} // namespace platform
