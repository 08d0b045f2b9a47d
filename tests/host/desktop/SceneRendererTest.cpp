// One real frame of a tiny scene, read back from the GPU: the sky's gradient where the camera looks
// up, a lit red box in the middle, the horizon colour low in the corner. Needs a display (CI runs the
// tests under xvfb-run); without one it is skipped and says why.

#if SKYTURN_HAVE_DESKTOP

#include "host/desktop/SceneRenderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/RenderTarget.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace platform;
using testing_support::TempDir;
using testing_support::TestWorld;

constexpr int kWidth = 160, kHeight = 90;
const glm::vec3 kTop{0.20f, 0.40f, 0.85f}, kHorizon{0.85f, 0.90f, 0.95f}; // the test sky, rgb 0..1

glm::vec3 pixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
}

class SceneRendererPixels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!host::DesktopHost::displayAvailable(why))
            GTEST_SKIP() << "no window test: " << why;
        window = host::GlWindow::open("skyturn test", kWidth, kHeight, SDL_WINDOW_HIDDEN, why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context on this display: " << why;
        std::filesystem::create_directories(dir.path() / "meshes");
        std::filesystem::create_directories(dir.path() / "materials");
        std::ofstream(dir.path() / "meshes/RedBox.json")
            << R"({"mesh": "RedBox", "parts": [{"shape": "box", "size": [2, 2, 2], "color": [0.9, 0.1, 0.1]}]})";
        std::ofstream(dir.path() / "materials/nightTestSky.json")
            << R"({"shader": "sky", "top": [0.01, 0.01, 0.04], "horizon": [0.05, 0.06, 0.1], "bottom": [0, 0, 0],
                  "stars": true})";
        std::ofstream(dir.path() / "materials/testSky.json")
            << R"({"shader": "sky", "top": [0.2, 0.4, 0.85], "horizon": [0.85, 0.9, 0.95], "bottom": [0.4, 0.4, 0.4]})";
        world = std::make_unique<TestWorld>(dir.path());
        world->engine->setScreenSize(kWidth, kHeight);
    }

    // Draws one frame offscreen and returns its pixels, rows top to bottom.
    std::vector<std::uint8_t> drawFrame(host::SceneRenderer& renderer) {
        host::RenderTarget target;
        std::string error;
        EXPECT_TRUE(target.resize(kWidth, kHeight, error)) << error;
        target.bind();
        renderer.render(*world->engine, kWidth, kHeight);
        // The user interface is drawn here, over the 3D pass (host::UiRenderer), when a test needs it.
        return target.readPixels();
    }

    TempDir dir;
    std::unique_ptr<host::GlWindow> window;
    std::unique_ptr<TestWorld> world;
};

TEST_F(SceneRendererPixels, SkyGradientLitBoxAndHorizon) {
    Scene& scene = world->scene();
    // Looking 35° up: the top row is high sky, the bottom corners just above the horizon.
    SceneObject& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setEulerAngles({-35, 0, 0});
    eye.addComponent<Camera>();
    const glm::vec3 ahead = eye.transform().forward() * 8.0f;

    SceneObject& settings = scene.createObject("Render Settings");
    settings.addComponent<RenderSettings>().skyMaterial = "testSky";
    // The sun shines the way the camera looks, onto the face turned to it.
    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({-35, 0, 0});
    sun.addComponent<Light>();

    SceneObject& box = scene.createObject("Box");
    box.transform().setPosition(ahead);
    box.transform().setRotation(eye.transform().rotation());
    box.addComponent<MeshRenderer>().mesh = "RedBox";
    box.addComponent<BoxCollider>().setSize(glm::vec3(2.0f)); // has a mesh: no stand-in box
    // A solid object without any mesh gets the grey stand-in; it stands behind the camera here.
    SceneObject& unbuilt = scene.createObject("Unbuilt");
    unbuilt.transform().setPosition({0, 0, -20});
    unbuilt.addComponent<BoxCollider>();
    world->engine->frame(1.0 / 60);

    host::SceneRenderer renderer(dir.path());
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    const std::vector<std::uint8_t> rgb = drawFrame(renderer);
    EXPECT_EQ(renderer.stats().meshDraws, 2);
    EXPECT_EQ(renderer.stats().fallbackBoxes, 1);

    constexpr float kTolerance = 10.0f / 255.0f;
    for (int x = 0; x < kWidth; x += 8) {
        const glm::vec3 top = pixelAt(rgb, x, 0);
        EXPECT_NEAR(top.x, kTop.x, kTolerance) << "top row, x " << x;
        EXPECT_NEAR(top.y, kTop.y, kTolerance) << "top row, x " << x;
        EXPECT_NEAR(top.z, kTop.z, kTolerance) << "top row, x " << x;
    }
    const glm::vec3 centre = pixelAt(rgb, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.x, 0.6f) << "the box is lit";
    EXPECT_LT(centre.y, 0.2f);
    EXPECT_LT(centre.z, 0.2f);
    // Low in the corner the sky is close to the horizon colour, a little towards the top.
    const glm::vec3 corner = pixelAt(rgb, 1, kHeight - 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(corner[i], std::max(kHorizon[i], kTop[i]) + kTolerance) << "channel " << i;
        EXPECT_GE(corner[i], std::min(kHorizon[i], kTop[i]) - kTolerance) << "channel " << i;
        EXPECT_NEAR(corner[i], kHorizon[i], 0.25f * std::abs(kTop[i] - kHorizon[i]) + kTolerance)
            << "channel " << i;
    }
}

TEST_F(SceneRendererPixels, AtNightOnlyPointLightsLightTheBox) {
    Scene& scene = world->scene();
    SceneObject& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setEulerAngles({-35, 0, 0});
    eye.addComponent<Camera>();
    const glm::vec3 ahead = eye.transform().forward() * 8.0f;
    // The night: no ambient light, the sun's object switched off, the dark sky with stars.
    auto& settings = scene.createObject("Render Settings").addComponent<RenderSettings>();
    settings.ambientIntensity = 0.0f;
    settings.skyMaterial = "nightTestSky";
    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({-35, 0, 0});
    sun.addComponent<Light>();
    sun.setActive(false);
    SceneObject& box = scene.createObject("Box");
    box.transform().setPosition(ahead);
    box.transform().setRotation(eye.transform().rotation());
    box.addComponent<MeshRenderer>().mesh = "RedBox";

    host::SceneRenderer renderer(dir.path());
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    std::vector<std::uint8_t> rgb = drawFrame(renderer);
    EXPECT_LT(pixelAt(rgb, kWidth / 2, kHeight / 2).x, 0.05f) << "unlit at night";
    // The sky is dark apart from a few stars.
    int dark = 0;
    for (int x = 0; x < kWidth; ++x)
        dark += glm::length(pixelAt(rgb, x, 0) - glm::vec3(0.01f, 0.01f, 0.04f)) < 0.05f;
    EXPECT_GT(dark, kWidth * 9 / 10);

    // A lamp between the camera and the box lights the face turned to it.
    SceneObject& lamp = scene.createObject("Lamp");
    lamp.transform().setPosition(eye.transform().forward() * 5.0f);
    Light& light = lamp.addComponent<Light>();
    light.type = LightType::Point;
    light.intensity = 2.0f;
    light.range = 10.0f;
    rgb = drawFrame(renderer);
    EXPECT_EQ(renderer.stats().pointLights, 1);
    const glm::vec3 lit = pixelAt(rgb, kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.x, 0.3f);
    EXPECT_LT(lit.y, 0.2f);
}

// A lit street at night with more lamps than one draw takes, seen from high above: the ground under
// every lamp is lit and the ground between them is dark, whichever lamps are nearest the camera.
TEST_F(SceneRendererPixels, EveryLampOfAStreetLightsTheGroundUnderIt) {
    Scene& scene = world->scene();
    SceneObject& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({165, 250, 0});
    eye.transform().setEulerAngles({90, 0, 0}); // straight down
    const Camera& camera = eye.addComponent<Camera>();
    auto& settings = scene.createObject("Render Settings").addComponent<RenderSettings>();
    settings.ambientIntensity = 0.0f;
    settings.skyMaterial = "nightTestSky";
    // Flat ground 400 m along x, drawn in patches.
    auto& ground = scene.createObject("Ground").addComponent<TerrainCollider>();
    ground.setWidth(41);
    ground.setDepth(9);
    ground.setCellSize(10.0f);
    ground.setOrigin({-30, 0, -40});
    ground.setHeights(std::vector<float>(41 * 9, 0.0f));
    constexpr int kLamps = 20; // more than the lights one draw takes
    constexpr float kSpacing = 18.0f;
    for (int i = 0; i < kLamps; ++i) {
        SceneObject& o = scene.createObject("Lamp");
        o.transform().setPosition({static_cast<float>(i) * kSpacing, 8, 0});
        Light& light = o.addComponent<Light>();
        light.type = LightType::Point;
        light.intensity = 3.0f;
        light.range = 12.0f; // lights the ground within about 9 m
    }
    world->engine->frame(1.0 / 60);

    host::SceneRenderer renderer(dir.path());
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    const std::vector<std::uint8_t> rgb = drawFrame(renderer);
    EXPECT_EQ(renderer.stats().pointLights, kLamps);
    const glm::mat4 toClip = camera.projectionMatrix() * camera.viewMatrix();
    const auto brightness = [&](float x) {
        const glm::vec4 clip = toClip * glm::vec4(x, 0, 0, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int px = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        const int py = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        const glm::vec3 c = pixelAt(rgb, std::clamp(px, 0, kWidth - 1), std::clamp(py, 0, kHeight - 1));
        return c.x + c.y + c.z;
    };
    for (int i = 0; i < kLamps; ++i) {
        const float x = static_cast<float>(i) * kSpacing;
        EXPECT_GT(brightness(x), 0.2f) << "the ground under lamp " << i;
        if (i + 1 < kLamps) {
            EXPECT_LT(brightness(x + kSpacing / 2), 0.05f)
                << "the ground between lamps " << i << " and " << i + 1;
        }
    }
}

} // namespace

#endif
