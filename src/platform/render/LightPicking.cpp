/*
 * Ranks point lights by how strongly they reach a sphere and keeps the best few. pickLights scores
 * each light with lightStrengthAt and inserts it into two parallel arrays, strengths and caller's
 * indices, which must shift together.
 */
#include "platform/render/LightPicking.h"

#include <algorithm>
#include <cstddef>

namespace platform {

float lightStrengthAt(const PointLightSample& light, const glm::vec3& centre, float radius) {
    if (light.range <= 0.0f)
        return 0.0f;
    // Distance to the sphere's surface, 0 inside it: range 10, centre 7 away and radius 2 give d =
    // 5, fall = 0.5 and a quarter of the brightness.
    const float d = std::max(glm::distance(light.position, centre) - radius, 0.0f);
    const float fall = 1.0f - d / light.range;
    if (fall <= 0.0f)
        return 0.0f;
    const float brightness = glm::dot(light.color, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    return std::max(brightness, 0.0f) * fall * fall;
}

int pickLights(std::span<const PointLightSample> lights, const glm::vec3& centre, float radius,
               std::span<int> out) {
    // A short list kept sorted by insertion: out holds a handful, lights a few dozen.
    float strength[64];
    // The strength array also limits the result, to 64 entries however large out is.
    const int capacity = static_cast<int>(std::min<std::size_t>(out.size(), std::size(strength)));
    if (capacity == 0)
        return 0;
    int count = 0;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const float s = lightStrengthAt(lights[i], centre, radius);
        // Once the list is full, a tie with the weakest is dropped, so the earlier light stays.
        if (s <= 0.0f || (count == capacity && s <= strength[count - 1]))
            continue;
        // A full list gives up its last slot. With room for 2, strengths 0.2, 0.5, 0.3 end as
        // indices 1, 2.
        int at = count < capacity ? count++ : capacity - 1;
        for (; at > 0 && strength[at - 1] < s; --at) {
            strength[at] = strength[at - 1];
            out[static_cast<std::size_t>(at)] = out[static_cast<std::size_t>(at - 1)];
        }
        strength[at] = s;
        out[static_cast<std::size_t>(at)] = static_cast<int>(i);
    }
    return count;
}

} // namespace platform
