#include "host/desktop/DesktopHost.h"

#include "host/desktop/DesktopInput.h"
#include "host/desktop/PngWriter.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <spdlog/spdlog.h>
#include <vector>

namespace host {

namespace {

// The view when the scene has no main camera.
constexpr glm::vec3 kEye{0.0f, 60.0f, -120.0f}; // metres, behind and above the origin
constexpr float kFovDegrees = 60.0f;            // vertical
constexpr float kNear = 0.5f, kFar = 5000.0f;   // metres: the whole battle map fits
// Where the light travels: down and away from the viewer, a little to the left, so that the top and
// the faces turned to the viewer are lit differently and the boxes read as solids.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f));
constexpr float kAmbient = 0.3f; // share of the colour faces turned away from the light keep

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColour;
uniform vec3 uLightDirection;
uniform float uAmbient;
out vec4 fragColour;
void main() {
    float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    fragColour = vec4(uColour * (uAmbient + (1.0 - uAmbient) * lit), 1.0);
}
)";

// A unit cube centred on the origin: per face two triangles, position then normal.
std::vector<float> unitCube() {
    struct Face {
        glm::vec3 normal, u, v; // u × v points along the normal
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    std::vector<float> out;
    for (const Face& f : faces) {
        const glm::vec3 c = f.normal * 0.5f;
        const glm::vec3 corners[] = {c - 0.5f * f.u - 0.5f * f.v, c + 0.5f * f.u - 0.5f * f.v,
                                     c + 0.5f * f.u + 0.5f * f.v, c - 0.5f * f.u + 0.5f * f.v};
        for (int i : {0, 1, 2, 0, 2, 3})
            out.insert(out.end(),
                       {corners[i].x, corners[i].y, corners[i].z, f.normal.x, f.normal.y, f.normal.z});
    }
    return out;
}

// A steady colour per object name, so an object keeps its colour from frame to frame and run to run.
glm::vec3 colourOf(const std::string& name) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    const float hue = static_cast<float>(h % 360) / 60.0f; // sextant of the colour wheel
    const float saturation = 0.55f, value = 0.9f;
    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f));
    glm::vec3 rgb;
    switch (static_cast<int>(hue)) {
    case 0:
        rgb = {chroma, x, 0};
        break;
    case 1:
        rgb = {x, chroma, 0};
        break;
    case 2:
        rgb = {0, chroma, x};
        break;
    case 3:
        rgb = {0, x, chroma};
        break;
    case 4:
        rgb = {x, 0, chroma};
        break;
    default:
        rgb = {chroma, 0, x};
        break;
    }
    return rgb + glm::vec3(value - chroma);
}

GLuint compileShader(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Draws every active object as a box scaled by its lossy scale.
class BoxRenderer {
public:
    BoxRenderer() = default;
    BoxRenderer(const BoxRenderer&) = delete;
    BoxRenderer& operator=(const BoxRenderer&) = delete;
    // The GL context must still be current here: the window outlives the renderer.
    ~BoxRenderer() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }

    bool init(std::string& error) {
        const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader, error);
        const GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            error = std::string("shader program does not link: ") + log;
            return false;
        }
        uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
        uModel_ = glGetUniformLocation(program_, "uModel");
        uNormalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
        uColour_ = glGetUniformLocation(program_, "uColour");
        uLightDirection_ = glGetUniformLocation(program_, "uLightDirection");
        uAmbient_ = glGetUniformLocation(program_, "uAmbient");

        const std::vector<float> cube = unitCube();
        vertexCount_ = static_cast<GLsizei>(cube.size() / 6);
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(1);
        glBindVertexArray(0);
        return true;
    }

    // Draws every solid collider of the scene as a shaded box, through the main camera.
    void draw(platform::Engine& engine, int width, int height) {
        const platform::Scene& scene = engine.scene();
        glViewport(0, 0, width, height);
        glClearColor(0.55f, 0.68f, 0.80f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // No face culling: the z mirror below turns the winding over, and boxes do not need it.
        glDisable(GL_CULL_FACE);

        // The world is left-handed (x right, y up, z forward); OpenGL's eye space is right-handed and
        // looks down -z. This is the one place the two meet: a left-handed look-at, then z mirrored.
        // The main camera's matrices do the same (Camera::viewMatrix mirrors z).
        glm::mat4 viewProjection;
        if (const platform::Camera* camera = platform::Camera::main(engine).get()) {
            viewProjection = camera->projectionMatrix() * camera->viewMatrix();
        } else {
            const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
            const glm::mat4 view =
                mirrorZ * glm::lookAtLH(kEye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
            const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
            viewProjection = glm::perspective(glm::radians(kFovDegrees), aspect, kNear, kFar) * view;
        }

        glUseProgram(program_);
        glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(uLightDirection_, 1, glm::value_ptr(kLightDirection));
        glUniform1f(uAmbient_, kAmbient);
        glBindVertexArray(vao_);
        for (const auto& object : scene.objects()) {
            if (platform::Scene::isDormant(*object) || object->destroyRequested() ||
                !object->activeInHierarchy())
                continue;
            // What can be hit is what is drawn: solid boxes and spheres (as boxes), triggers unseen.
            glm::vec3 center, size;
            if (const auto* box = object->getComponent<platform::BoxCollider>(); box && !box->isTrigger) {
                center = box->center;
                size = box->size;
            } else if (const auto* ball = object->getComponent<platform::SphereCollider>();
                       ball && !ball->isTrigger) {
                center = ball->center;
                size = glm::vec3(2.0f * ball->radius);
            } else {
                continue;
            }
            const platform::Transform& t = object->transform();
            const glm::vec3 scale = t.lossyScale() * size;
            // A flat box has no inverse for its normals, and nothing to see.
            if (glm::abs(scale.x * scale.y * scale.z) < 1e-12f)
                continue;
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), t.transformPoint(center)) *
                                                   glm::mat4_cast(t.rotation()),
                                               scale);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            glUniform3fv(uColour_, 1, glm::value_ptr(colourOf(object->name())));
            glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        }
        glBindVertexArray(0);
    }

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0; // GL names; 0 is none, which the deletes ignore
    GLsizei vertexCount_ = 0;                // of the unit cube
    GLint uViewProjection_ = -1, uModel_ = -1, uNormalMatrix_ = -1, uColour_ = -1, uLightDirection_ = -1,
          uAmbient_ = -1; // uniform locations
};

// SDL's video system, held for as long as the window lives.
struct VideoSystem {
    bool up; // started here, so stopped here
    VideoSystem() : up(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
    ~VideoSystem() {
        if (up)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
using ContextPtr = std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)>;

// The back buffer, rows top to bottom.
std::vector<std::uint8_t> readBackBuffer(int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
                    row, topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    return topDown;
}

} // namespace

bool DesktopHost::displayAvailable(std::string& why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string display = wayland && *wayland ? wayland : x11 && *x11 ? x11 : "";
    if (display.empty()) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = "SDL cannot open display " + display + ": " + SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "display " + display;
    return true;
}

int DesktopHost::run(RunStats& stats) {
    VideoSystem video;
    if (!video.up) {
        spdlog::error("HOST: SDL video does not start: {}", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPtr window(SDL_CreateWindow("Skyturn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options_.windowWidth, options_.windowHeight, flags),
                     &SDL_DestroyWindow);
    if (!window) {
        spdlog::error("HOST: cannot open a window: {}", SDL_GetError());
        return 1;
    }
    ContextPtr context(SDL_GL_CreateContext(window.get()), &SDL_GL_DeleteContext);
    if (!context) {
        spdlog::error("HOST: cannot make an OpenGL 3.3 core context: {}", SDL_GetError());
        return 1;
    }
    // Without vsync the loop paces itself, so that it does not spin a core for frames nobody sees.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    spdlog::info("HOST: {} on {}, vsync {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), vsync ? "on" : "off");

    BoxRenderer renderer;
    std::string error;
    if (!renderer.init(error)) {
        spdlog::error("HOST: {}", error);
        return 1;
    }

    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window.get(), &width, &height);
    engine_.setScreenSize(width, height);
    engine_.input().setMouseAsTouch(true); // a mouse user can do what a finger does
    DesktopInput input;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    bool running = true;
    int exitCode = 0;
    while (running) {
        const auto frameStart = Clock::now();
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                running = false;
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(window.get(), &width, &height);
                engine_.setScreenSize(width, height);
            } else {
                int windowW = 0, windowH = 0;
                SDL_GetWindowSize(window.get(), &windowW, &windowH);
                input.feed(e, engine_.input(), windowW, windowH, width, height);
            }
        }
        engine_.frame(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        ++stats.frames;
        renderer.draw(engine_, width, height);

        const double gameTime = engine_.time().time;
        if (!options_.screenshotFile.empty() && gameTime + 1e-9 >= options_.screenshotAt) {
            if (writePng(options_.screenshotFile, width, height, readBackBuffer(width, height), error)) {
                spdlog::info("HOST: screenshot {} at {:.2f} s of game time", options_.screenshotFile.string(),
                             gameTime);
            } else {
                spdlog::error("HOST: {}", error);
                exitCode = 2;
            }
            running = false;
        }
        SDL_GL_SwapWindow(window.get());

        if (engine_.quitRequested() || (options_.frames && stats.frames >= *options_.frames) ||
            (options_.seconds && gameTime + 1e-9 >= *options_.seconds))
            running = false;
        if (!vsync) {
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < HeadlessHost::kFrameSeconds)
                SDL_Delay(static_cast<Uint32>((HeadlessHost::kFrameSeconds - spent) * 1000.0));
        }
    }
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exitCode;
}

} // namespace host
