// The desktop host (and so this file) is built only with SKYTURN_BUILD_DESKTOP.
#ifdef SKYTURN_HAVE_DESKTOP

#include "host/desktop/UiGeometry.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using platform::FillMethod;

float area(const std::vector<host::UiVertex>& v) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

glm::vec4 bounds(const std::vector<host::UiVertex>& v) {
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& x : v)
        b = {std::min(b.x, x.position.x), std::min(b.y, x.position.y), std::max(b.z, x.position.x),
             std::max(b.w, x.position.y)};
    return b;
}

TEST(UiGeometry, FillMethodsShowTheirShareFromTheirStart) {
    struct Case {
        FillMethod fill;
        float amount;
        platform::ScreenRect rect;
        float share;      // of the rect's area
        glm::vec4 bounds; // min x, min y, max x, max y
    };
    const platform::ScreenRect wide{10, 20, 200, 100}, square{0, 0, 100, 100};
    const Case cases[] = {
        {FillMethod::None, 0.3f, wide, 1.0f, {10, 20, 210, 120}},
        {FillMethod::Horizontal, 0.25f, wide, 0.25f, {10, 20, 60, 120}},
        {FillMethod::Vertical, 0.4f, wide, 0.4f, {10, 20, 210, 60}},
        // Clockwise from the top: a quarter is the upper-right quadrant, half the right half.
        {FillMethod::Radial360, 0.25f, wide, 0.25f, {110, 70, 210, 120}},
        {FillMethod::Radial360, 0.5f, wide, 0.5f, {110, 20, 210, 120}},
        {FillMethod::Radial360, 0.125f, square, 0.125f, {50, 50, 100, 100}},
        {FillMethod::Radial360, 0.75f, square, 0.75f, {0, 0, 100, 100}},
        {FillMethod::Radial360, 1.0f, wide, 1.0f, {10, 20, 210, 120}},
    };
    for (const Case& c : cases) {
        host::UiQuad q;
        q.rect = c.rect;
        q.fill = c.fill;
        q.fillAmount = c.amount;
        std::vector<host::UiVertex> v;
        host::appendQuad(q, v);
        SCOPED_TRACE(testing::Message() << "fill " << static_cast<int>(c.fill) << " amount " << c.amount);
        EXPECT_NEAR(area(v), c.share * c.rect.w * c.rect.h, 0.01f * c.rect.w * c.rect.h);
        const glm::vec4 b = bounds(v);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.bounds[i], 0.01f) << "bound " << i;
    }
    for (FillMethod f : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        host::UiQuad q;
        q.rect = wide;
        q.fill = f;
        q.fillAmount = 0.0f;
        std::vector<host::UiVertex> v;
        host::appendQuad(q, v);
        EXPECT_TRUE(v.empty()) << "an empty fill draws nothing";
    }
}

TEST(UiGeometry, CutFillKeepsThePictureInPlaceAndTurningMovesIt) {
    // A horizontal half-fill samples the left half of the picture, not a squeezed whole.
    host::UiQuad q;
    q.rect = {0, 0, 100, 50};
    q.uvMin = {0.2f, 0.4f};
    q.uvMax = {0.6f, 0.8f};
    q.fill = FillMethod::Horizontal;
    q.fillAmount = 0.5f;
    std::vector<host::UiVertex> v;
    host::appendQuad(q, v);
    for (const auto& x : v)
        EXPECT_NEAR(x.uv.x, 0.2f + 0.4f * x.position.x / 100.0f, 1e-5f);

    // A quarter turn counter-clockwise about the centre: the picture's right edge goes to the top.
    q.fill = FillMethod::None;
    q.pivot = {50, 25};
    q.angle = std::numbers::pi_v<float> * 0.5f;
    v.clear();
    host::appendQuad(q, v);
    const glm::vec4 b = bounds(v);
    EXPECT_NEAR(b.x, 25, 1e-3f);
    EXPECT_NEAR(b.z, 75, 1e-3f);
    EXPECT_NEAR(b.y, -25, 1e-3f);
    EXPECT_NEAR(b.w, 75, 1e-3f);
    for (const auto& x : v)
        if (std::abs(x.uv.x - 0.6f) < 1e-5f) {
            EXPECT_NEAR(x.position.y, 75, 1e-3f);
        }
}

} // namespace

#endif // SKYTURN_HAVE_DESKTOP
