#include "host/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

struct Emitter {
    const UiQuad& q;
    std::vector<UiVertex>& out;
    glm::vec2 rotation; // cos, sin of the angle

    // Texture coordinates follow the point's place in the unturned rect.
    void vertex(glm::vec2 p) {
        const glm::vec2 lo(q.rect.x, q.rect.y), size(q.rect.w, q.rect.h);
        const glm::vec2 t =
            glm::vec2(size.x > 0 ? (p.x - lo.x) / size.x : 0.0f, size.y > 0 ? (p.y - lo.y) / size.y : 0.0f);
        const glm::vec2 d = p - q.pivot;
        const glm::vec2 turned =
            q.pivot + glm::vec2(d.x * rotation.x - d.y * rotation.y, d.x * rotation.y + d.y * rotation.x);
        out.push_back({turned, q.uvMin + (q.uvMax - q.uvMin) * t, q.colour, q.source});
    }
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        vertex(a);
        vertex(b);
        vertex(c);
    }
    void rect(glm::vec2 lo, glm::vec2 hi) {
        triangle(lo, {hi.x, lo.y}, hi);
        triangle(lo, hi, {lo.x, hi.y});
    }
};

// The point where a ray from the rect's centre, at `angle` radians clockwise from straight up,
// leaves the rect.
glm::vec2 edgePoint(glm::vec2 centre, glm::vec2 half, float angle) {
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
}

} // namespace

void appendQuad(const UiQuad& q, std::vector<UiVertex>& out) {
    const float amount = q.fill == platform::FillMethod::None ? 1.0f : std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f || q.rect.w <= 0.0f || q.rect.h <= 0.0f)
        return;
    Emitter e{q, out, {std::cos(q.angle), std::sin(q.angle)}};
    const glm::vec2 lo(q.rect.x, q.rect.y), hi(q.rect.x + q.rect.w, q.rect.y + q.rect.h);
    switch (q.fill) {
    case platform::FillMethod::None:
        e.rect(lo, hi);
        break;
    case platform::FillMethod::Horizontal:
        e.rect(lo, {lo.x + q.rect.w * amount, hi.y});
        break;
    case platform::FillMethod::Vertical:
        e.rect(lo, {hi.x, lo.y + q.rect.h * amount});
        break;
    case platform::FillMethod::Radial360: {
        // A fan from the centre, clockwise from the top, with a stop at every corner it passes.
        constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
        const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        const float corner = std::atan2(half.x, half.y); // the top-right corner's angle
        const float end = amount * kTurn;
        std::vector<float> stops{0.0f};
        for (float c : {corner, kTurn * 0.5f - corner, kTurn * 0.5f + corner, kTurn - corner})
            if (c < end)
                stops.push_back(c);
        stops.push_back(end);
        for (std::size_t i = 0; i + 1 < stops.size(); ++i)
            e.triangle(centre, edgePoint(centre, half, stops[i]), edgePoint(centre, half, stops[i + 1]));
        break;
    }
    }
}

} // namespace host
