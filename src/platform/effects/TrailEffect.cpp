/*
 * Keeps a queue of timed positions: lateUpdate passes the object's position and the game clock to
 * record, which drops expired points and may append one.
 */
#include "platform/effects/TrailEffect.h"

#include "platform/Engine.h"

namespace platform {

void TrailEffect::reflect(TypeBuilder<TrailEffect>& t) {
    t.field("time", &TrailEffect::time)
        .field("minVertexDistance", &TrailEffect::minVertexDistance)
        .field("width", &TrailEffect::width)
        .field("color", &TrailEffect::color)
        .field("emitting", &TrailEffect::emitting)
        .op("clear", &TrailEffect::clear);
}

void TrailEffect::record(const glm::vec3& position, double now) {
    // Runs even when not emitting, so an old trail still fades. With time 5 and now 12, a point
    // from 6.9 goes and one from 7 stays.
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time))
        points_.pop_front();
    if (!emitting)
        return;
    if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
        points_.push_back({position, now});
}

void TrailEffect::lateUpdate() {
    record(transform().position(), engine().time().time);
}

// Switched on again somewhere else, it must not draw a line from where it was.
void TrailEffect::onDisable() {
    clear();
}

} // namespace platform
