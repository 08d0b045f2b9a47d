#pragma once
// The 3D pass: the scene seen through its main camera. Each frame it walks the active objects once
// and reads what game code set on their components (meshes, materials, lights, render settings,
// terrain grids, particles, trails); nothing of the game calls OpenGL. Order: sky, terrain and
// opaque meshes, water and see-through meshes far to near, then trails and particles.

#include "host/desktop/EffectsRenderer.h"
#include "host/desktop/FrameView.h"
#include "host/desktop/GlProgram.h"
#include "host/desktop/MeshCache.h"
#include "host/desktop/Shaders.h"
#include "host/desktop/SkyRenderer.h"
#include "host/desktop/TerrainRenderer.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace host {

class SceneRenderer {
public:
    // contentDir: where meshes and materials are read from (the engine's).
    explicit SceneRenderer(std::filesystem::path contentDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL 3.3 core context; false with error when a shader is refused.
    bool init(std::string& error);
    // Draws into the bound framebuffer of width × height pixels.
    void render(platform::Engine& engine, int width, int height);

    // What the last frame drew, for tests and the benchmark.
    struct Stats {
        int meshDraws = 0;         // mesh renderers drawn
        int culled = 0;            // mesh renderers outside the view
        int fallbackBoxes = 0;     // solid colliders drawn as grey boxes (no mesh yet)
        int pointLights = 0;       // point lights of the frame
        int mostLightsPerDraw = 0; // most of them that lit one draw call
    };
    const Stats& stats() const { return stats_; }

private:
    struct Gathered;
    void gather(platform::Engine& engine, Gathered& g);
    void setupView(platform::Engine& engine, int width, int height, const Gathered& g);
    void drawMeshes(Gathered& g);
    void lightFor(GlProgram& program, const glm::vec3& centre, float radius);

    std::filesystem::path contentDir_;
    MeshCache meshes_;
    GlProgram meshProgram_, waterProgram_;
    SkyRenderer sky_;
    TerrainRenderer terrain_;
    EffectsRenderer effects_;
    FrameView view_;
    Stats stats_;
    std::unique_ptr<Gathered> gathered_; // reused each frame
    // The lights last set on a program, so that draws lit alike set them once.
    const GlProgram* lastLitProgram_ = nullptr;
    std::array<int, shaders::kMaxLightsPerDraw> lastPicked_{};
    std::size_t lastPickedCount_ = 0;
};

} // namespace host
