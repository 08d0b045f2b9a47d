#pragma once
// An animation clip: keyed tracks that move, turn, scale or switch on and off the objects below an
// animated object, and events that call operations by name at set times. Clips are data, read from
// content/clips/<name>.json by AnimationClips and shared by every player of the same clip.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace platform {

// Color: the RGBA colour of the object's image or text (fades).
enum class TrackProperty { Position, Rotation, Scale, Active, Color };

// Between two keys: straight (linear), eased along a curve through the keys (smooth), or holding
// the earlier key (constant). Active tracks always hold.
enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0.0f;     // seconds from the clip's start
    glm::vec4 value{0.0f}; // position / scale: x, y, z; rotation: unit quaternion x, y, z, w; active: x 0 or
                           // 1; color: r, g, b, a
    glm::vec4 tangent{0.0f}; // change per second at this key, for smooth position and scale tracks
};

struct AnimationTrack {
    std::string
        path; // child path below the animated object ("propeller", "Body/Gun"); "" is the object itself
    TrackProperty property = TrackProperty::Position;    // what of the object it animates
    Interpolation interpolation = Interpolation::Linear; // between keys
    std::vector<Keyframe> keys;                          // at least one, in time order

    // The value at time t (seconds); the first and last keys hold before and after the keyed span.
    glm::vec4 sample(float t) const;
    // Fills the tangents of smooth tracks from the neighbouring keys (flat at both ends).
    void computeTangents();
};

struct AnimationEvent {
    float time = 0.0f;     // seconds from the clip's start
    std::string operation; // called on every component of the animated object that has it
};

struct AnimationClip {
    std::string name;                   // as looked up: "jeep_HOD1"
    float length = 0.0f;                // seconds, above 0
    bool loop = false;                  // starts over at the end instead of holding the last pose
    std::vector<AnimationTrack> tracks; // at most one per path and property
    std::vector<AnimationEvent> events; // in time order; equal times keep the file's order
};

// Rotation keys are kept as glm::vec4 (x, y, z, w); these convert without relying on the order of
// glm's quaternion constructor.
glm::quat quatFromVec4(const glm::vec4& v);
glm::vec4 vec4FromQuat(const glm::quat& q);

} // namespace platform
