#pragma once
// Mixer groups and the float parameters the game exposes on them. A group ("Music") sits under a
// parent ("Master"); its gain is the product of the parameters bound to it and its parent's gain.
// Parameters are in decibels, the unit volume sliders and settings are stored in: 0 dB is full
// volume, -80 dB and below is silence.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f; // silence
    static constexpr float kMaxDecibels = 20.0f;  // ten times louder; more only clips
    static constexpr const char* kMaster = "Master";

    // Starts with "Master" and, under it, "Music" and "Sounds".
    AudioMixer();

    // A new group under parent (an existing group). False and logged when the name is taken or the
    // parent is unknown.
    bool addGroup(std::string name, std::string_view parent = kMaster);
    bool hasGroup(std::string_view name) const;

    // Binds a parameter to the groups it drives (replacing an earlier binding of that name) and sets
    // it to defaultDecibels. Unknown groups are logged and left out.
    void exposeParameter(std::string name, const std::vector<std::string>& groups,
                         float defaultDecibels = 0.0f);
    // False (and logged) for a parameter that was never exposed.
    bool setFloat(std::string_view name, float decibels);
    bool getFloat(std::string_view name, float& decibels) const;

    // Linear gain of a group with its parents; an unknown group gets Master's.
    float groupGain(std::string_view group) const;

    static float decibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent = -1; // index into groups_, -1 for Master
    };
    struct Parameter {
        std::string name;
        std::vector<int> groups; // indices into groups_
        float decibels = 0.0f;   // current value, clamped to [kMinDecibels, kMaxDecibels]
    };
    int groupIndex(std::string_view name) const;
    Parameter* parameter(std::string_view name);

    std::vector<Group> groups_;         // parents come before their children
    std::vector<Parameter> parameters_; // in the order they were exposed
};

} // namespace platform
