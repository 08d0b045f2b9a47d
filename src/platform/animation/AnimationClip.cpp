#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform {

glm::quat quatFromVec4(const glm::vec4& v) {
    glm::quat q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}

glm::vec4 vec4FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

namespace {

glm::vec4 hermite(const Keyframe& a, const Keyframe& b, float s) {
    const float span = b.time - a.time;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.tangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.tangent;
}

} // namespace

glm::vec4 AnimationTrack::sample(float t) const {
    if (keys.empty())
        return glm::vec4(0.0f);
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The first key after t; the segment is [b - 1, b].
    const auto b = std::upper_bound(keys.begin(), keys.end(), t,
                                    [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *b;
    const Keyframe& k0 = *(b - 1);
    if (property == TrackProperty::Active || interpolation == Interpolation::Constant)
        return k0.value;
    const float span = k1.time - k0.time;
    const float s = span > 0.0f ? (t - k0.time) / span : 1.0f;
    if (property == TrackProperty::Rotation) {
        // Smooth rotations ease in and out of each key; slerp keeps the turn at an even rate otherwise.
        const float f = interpolation == Interpolation::Smooth ? s * s * (3 - 2 * s) : s;
        return vec4FromQuat(glm::slerp(quatFromVec4(k0.value), quatFromVec4(k1.value), f));
    }
    if (interpolation == Interpolation::Smooth)
        return hermite(k0, k1, s);
    return glm::mix(k0.value, k1.value, s);
}

void AnimationTrack::computeTangents() {
    for (auto& k : keys)
        k.tangent = glm::vec4(0.0f);
    if (interpolation != Interpolation::Smooth || property == TrackProperty::Rotation ||
        property == TrackProperty::Active)
        return;
    // Inner keys: the slope between their neighbours, so the curve passes each key without a kink.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i - 1].time;
        if (span > 0.0f)
            keys[i].tangent = (keys[i + 1].value - keys[i - 1].value) / span;
    }
}

} // namespace platform
