// Mission 6's night drawn by the desktop renderer from the real battle scene: seen from high above the
// convoy road, the land is dark and the ground under every street light is lit. Needs a display (the
// suite runs under xvfb-run); without one it is skipped and says why.

#if SKYTURN_HAVE_DESKTOP

#include "battle/Scene1Manager.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/RenderTarget.h"
#include "host/desktop/SceneRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using battle::GameStatus;
using platform::Ref;
using platform::SceneObject;

constexpr int kWidth = 320, kHeight = 180;

TEST(Mission6Night, TheLandIsDarkAndEveryStreetLightLightsTheGroundUnderIt) {
    std::string why;
    if (!host::DesktopHost::displayAvailable(why))
        GTEST_SKIP() << "no window test: " << why;
    auto window = host::GlWindow::open("skyturn test", kWidth, kHeight, SDL_WINDOW_HIDDEN, why);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context on this display: " << why;

    testing_support::TestWorld world;
    world.engine->setScreenSize(kWidth, kHeight);
    world.store().setInt(progression::kCurrentMission, 6);
    Ref<battle::Scene1Manager> m = testing_support::startLevel1(world);
    ASSERT_TRUE(m);
    world.steps(3);
    ASSERT_EQ(m->gameStatus, GameStatus::INTRO_MISSION6_Continue);
    ASSERT_FALSE(m->M6StreetLights.empty());

    // The view straight down on the far side's streets, drawn as the frame left them.
    auto camera = platform::Camera::main(*world.engine);
    ASSERT_TRUE(camera);
    camera->transform().setPosition({270, 330, -110});
    camera->transform().setEulerAngles({90, 0, 0});
    host::SceneRenderer renderer(SKYTURN_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    host::RenderTarget target;
    ASSERT_TRUE(target.resize(kWidth, kHeight, error)) << error;
    target.bind();
    renderer.render(*world.engine, kWidth, kHeight);
    const std::vector<std::uint8_t> rgb = target.readPixels();
    EXPECT_GE(renderer.stats().pointLights, static_cast<int>(m->M6StreetLights.size()));

    const auto brightness = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
        return (rgb[i] + rgb[i + 1] + rgb[i + 2]) / (3.0f * 255.0f);
    };
    int dark = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            dark += brightness(x, y) < 0.06f;
    EXPECT_GT(dark, kWidth * kHeight * 6 / 10) << "most of the land lies in the dark";

    const glm::mat4 toClip = camera->projectionMatrix() * camera->viewMatrix();
    for (const Ref<SceneObject>& lamp : m->M6StreetLights) {
        // The ground a few metres beside the lamp, clear of its pole.
        const glm::vec3 at = lamp->transform().position() * glm::vec3(1, 0, 1) + glm::vec3(3, 0, 3);
        const glm::vec4 clip = toClip * glm::vec4(at, 1);
        const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int py = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
        ASSERT_TRUE(px >= 1 && px < kWidth - 1 && py >= 1 && py < kHeight - 1)
            << lamp->name() << " is in view";
        float lit = 0.0f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                lit = std::max(lit, brightness(px + dx, py + dy));
        EXPECT_GT(lit, 0.12f) << "the ground by " << lamp->name();
    }
}

} // namespace

#endif
