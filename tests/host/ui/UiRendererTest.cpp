// Draws small canvases into an offscreen framebuffer and reads the pixels back. Needs a display
// (xvfb-run is enough); skipped without one.

// The desktop host (and so this file) is built only with SKYTURN_BUILD_DESKTOP.
#ifdef SKYTURN_HAVE_DESKTOP

#include "host/desktop/UiRenderer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int kWidth = 160, kHeight = 90; // framebuffer pixels
const glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};

// The engine alone (no game types): the UI model is all these tests draw.
struct UiWorld {
    UiWorld() {
        platform::registerPlatformTypes();
        platform::Engine::Options options;
        options.contentDir = SKYTURN_CONTENT_DIR;
        engine = std::make_unique<platform::Engine>(options);
    }
    platform::Scene& scene() { return engine->scene(); }

    platform::LogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

class UiRendererPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    static void TearDownTestSuite() {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetUp() override {
        if (!context_)
            GTEST_SKIP() << "no display with OpenGL 3.3 core";
        // Drawn offscreen: a hidden window's own pixels may not be kept.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        world_.engine->setScreenSize(kWidth, kHeight);
        std::string error;
        ASSERT_TRUE(renderer_.init(error)) << error;
    }
    void TearDown() override {
        if (!context_)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
    }

    // A root canvas laid out for `reference` pixels (the screen is 160 × 90).
    platform::SceneObject& canvas(glm::vec2 reference) {
        platform::SceneObject& o = world_.scene().createObject("Canvas");
        auto& c = o.addComponent<platform::Canvas>();
        c.referenceResolution = reference;
        return o;
    }
    platform::SceneObject& element(platform::SceneObject& parent, glm::vec2 position, glm::vec2 size) {
        platform::SceneObject& o = world_.scene().createObject("element", &parent.transform());
        auto& r = o.addComponent<platform::UiRect>();
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    static platform::Image& image(platform::SceneObject& o, glm::vec4 colour, std::string picture = {}) {
        auto& i = o.addComponent<platform::Image>();
        i.color = colour;
        i.picture = std::move(picture);
        return i;
    }

    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kBackground.x, kBackground.y, kBackground.z, kBackground.w);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_.draw(world_.scene(), kWidth, kHeight);
        pixels_.assign(kWidth * kHeight * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // 0..1; x right, y up from the bottom-left, as the UI lays out.
    glm::vec4 pixel(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    static bool near(glm::vec4 a, glm::vec4 b, float tolerance = 0.03f) {
        return glm::all(glm::lessThanEqual(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(tolerance)));
    }

    static SDL_Window* window_;
    static SDL_GLContext context_;
    UiWorld world_;
    host::UiRenderer renderer_;
    GLuint fbo_ = 0, colour_ = 0;
    std::vector<std::uint8_t> pixels_; // RGBA, rows from the bottom
};

SDL_Window* UiRendererPixels::window_ = nullptr;
SDL_GLContext UiRendererPixels::context_ = nullptr;

TEST_F(UiRendererPixels, PanelAndLabelLandInTheirRectsAtTheCanvasScale) {
    // Laid out for 320 × 180 on a 160 × 90 screen: everything at half size.
    platform::SceneObject& root = canvas({320, 180});
    platform::SceneObject& panel = element(root, {0, 0}, {200, 120}); // 100 × 60 px: x 30..130, y 15..75
    const glm::vec4 blue{0.2f, 0.4f, 0.8f, 1.0f};
    image(panel, blue);
    platform::SceneObject& label = element(panel, {0, 0}, {160, 80}); // 80 × 40 px: x 40..120, y 25..65
    auto& text = label.addComponent<platform::Text>();
    text.text = "Ж W";
    text.fontSize = 60; // 30 px
    text.alignment = platform::TextAlignment::MiddleCenter;
    text.color = glm::vec4(1.0f);
    // The 3D pass's state survives the UI pass.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    draw();

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    for (glm::ivec2 p : {glm::ivec2{32, 17}, {127, 72}, {32, 72}, {127, 17}})
        EXPECT_TRUE(near(pixel(p.x, p.y), blue)) << "panel at " << p.x << "," << p.y;
    for (glm::ivec2 p : {glm::ivec2{27, 45}, {133, 45}, {80, 12}, {80, 78}, {2, 2}})
        EXPECT_TRUE(near(pixel(p.x, p.y), kBackground)) << "background at " << p.x << "," << p.y;

    // Glyph pixels in the label's rect, on both halves (the Cyrillic letter and the Latin one), and
    // none in the panel's margin outside it.
    int whiteLeft = 0, whiteRight = 0, total = 0;
    for (int y = 25; y < 65; ++y)
        for (int x = 40; x < 120; ++x, ++total)
            if (glm::all(glm::greaterThan(glm::vec3(pixel(x, y)), glm::vec3(0.85f))))
                ++(x < 80 ? whiteLeft : whiteRight);
    EXPECT_GT(whiteLeft, 20);
    EXPECT_GT(whiteRight, 20);
    EXPECT_LT(whiteLeft + whiteRight, total / 2);
    for (int x = 31; x < 129; ++x)
        EXPECT_TRUE(near(pixel(x, 20), blue)) << "below the text, x " << x;
}

TEST_F(UiRendererPixels, HeldButtonDrawsDarkerHoveredLighterAndUnknownPictureIsAPlainRectWarnedOnce) {
    platform::SceneObject& root = canvas({160, 90});
    platform::SceneObject& buttonObject = element(root, {-40, 0}, {60, 40}); // x 10..70
    const glm::vec4 colour{0.2f, 0.6f, 1.0f, 1.0f};
    image(buttonObject, colour);
    auto& button = buttonObject.addComponent<platform::Button>();
    platform::SceneObject& unknown = element(root, {40, 0}, {60, 40}); // x 90..150
    const glm::vec4 green{0.1f, 0.8f, 0.3f, 1.0f};
    image(unknown, green, "noSuchPicture");

    draw();
    EXPECT_TRUE(near(pixel(40, 45), colour));
    EXPECT_TRUE(near(pixel(120, 45), green));

    button.onPointerDown({});
    ASSERT_TRUE(button.isPressed());
    draw();
    const glm::vec4 held = pixel(40, 45);
    EXPECT_TRUE(near(held, glm::vec4(glm::vec3(colour) * 0.7f, 1.0f)))
        << held.x << " " << held.y << " " << held.z;
    button.onPointerUp({}, false);
    button.onPointerEnter(); // under the mouse: lighter, up to white
    draw();
    const glm::vec4 hover = pixel(40, 45);
    EXPECT_TRUE(near(hover, glm::vec4(0.24f, 0.72f, 1.0f, 1.0f)))
        << hover.x << " " << hover.y << " " << hover.z;
    EXPECT_EQ(world_.log.count("UI: unknown picture 'noSuchPicture'"), 1u);
}

TEST_F(UiRendererPixels, SteeringWheelTurnsWithItsObject) {
    platform::SceneObject& root = canvas({160, 90});
    platform::SceneObject& wheel = element(root, {0, 0}, {80, 80}); // x 40..120, y 5..85
    image(wheel, glm::vec4(1.0f), "shturval");
    // The wheel's straight-ahead mark is orange; find where it is.
    auto orangeAt = [&](glm::ivec2 p) {
        const glm::vec4 c = pixel(p.x, p.y);
        return c.x > 0.7f && c.y < 0.55f && c.z < 0.35f;
    };
    const glm::ivec2 top{80, 85 - 5}, left{40 + 5, 45}, centre{80, 45};

    draw();
    EXPECT_TRUE(orangeAt(top));
    EXPECT_FALSE(orangeAt(left));
    EXPECT_GT(pixel(centre.x, centre.y).x, 0.2f) << "the hub";

    // A quarter turn about z, counter-clockwise as the engine's rotations go: the mark goes left.
    wheel.transform().setLocalRotation(glm::angleAxis(std::numbers::pi_v<float> * 0.5f, glm::vec3(0, 0, 1)));
    draw();
    EXPECT_TRUE(orangeAt(left));
    EXPECT_FALSE(orangeAt(top));
}

} // namespace

namespace {

// Bounds of the near-white pixels: min x, min y, max x, max y (-1 when none).
glm::ivec4 whiteBounds(const std::function<glm::vec4(int, int)>& pixel, int width, int height) {
    glm::ivec4 b(width, height, -1, -1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (glm::all(glm::greaterThan(glm::vec3(pixel(x, y)), glm::vec3(0.6f))))
                b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
    return b.z < 0 ? glm::ivec4(-1) : b;
}

TEST_F(UiRendererPixels, LabelsSitWhereTheirAlignmentSaysAndLongWordsStayWhole) {
    platform::SceneObject& root = canvas({160, 90});
    platform::SceneObject& label = element(root, {0, 0}, {140, 70}); // x 10..150, y 10..80
    auto& text = label.addComponent<platform::Text>();
    text.text = "Ab";
    text.fontSize = 20;
    text.color = glm::vec4(1.0f);
    using A = platform::TextAlignment;
    struct Case {
        A alignment;
        int across; // -1 left, 0 centre, 1 right
        int up;     // -1 bottom, 0 middle, 1 top
    };
    const Case cases[] = {{A::UpperLeft, -1, 1},  {A::UpperCenter, 0, 1},  {A::UpperRight, 1, 1},
                          {A::MiddleLeft, -1, 0}, {A::MiddleCenter, 0, 0}, {A::MiddleRight, 1, 0},
                          {A::LowerLeft, -1, -1}, {A::LowerCenter, 0, -1}, {A::LowerRight, 1, -1}};
    auto read = [this](int x, int y) { return pixel(x, y); };
    for (const Case& c : cases) {
        text.alignment = c.alignment;
        draw();
        const glm::ivec4 b = whiteBounds(read, kWidth, kHeight);
        SCOPED_TRACE(testing::Message() << "alignment " << static_cast<int>(c.alignment) << " bounds " << b.x
                                        << "," << b.y << " " << b.z << "," << b.w);
        ASSERT_GE(b.x, 0);
        const float midX = (b.x + b.z) * 0.5f, midY = (b.y + b.w) * 0.5f;
        // The distance from the side the alignment names (or from the middle) stays small.
        const float offX = c.across < 0 ? b.x - 10.0f : c.across > 0 ? 150.0f - b.z : std::abs(midX - 80.0f);
        const float offY = c.up < 0 ? b.y - 10.0f : c.up > 0 ? 80.0f - b.w : std::abs(midY - 45.0f);
        EXPECT_LE(offX, 4.0f);
        EXPECT_LE(offY, c.up == 0 ? 5.0f : 8.0f);
        EXPECT_GE(std::min(offX, offY), -1.0f) << "inside the rect";
    }

    // One word wider than its rect runs out of it on one line rather than breaking mid-word.
    text.text = "WWWWWWW";
    text.alignment = A::MiddleCenter;
    label.getComponent<platform::UiRect>()->sizeDelta = {40, 70};
    draw();
    const glm::ivec4 b = whiteBounds(read, kWidth, kHeight);
    EXPECT_GT(b.z - b.x, 60) << "wider than the rect";
    EXPECT_LT(b.w - b.y, 24) << "one line high";
}

} // namespace

#endif // SKYTURN_HAVE_DESKTOP
