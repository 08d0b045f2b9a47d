// Renders the prelude's three story pages from the battle map with the game's own desktop renderer:
// Level1 is loaded, lit for the hour a page needs, planes, tanks, barrels and fires are placed, and the
// main camera's picture (drawn at twice the size and halved, for clean edges) is saved as a PNG.
//   picturegen OUT_DIR [--sheet FILE.png]
// OUT_DIR is normally content/ui; --sheet also writes the pages and the mission badges as the UI
// atlas holds them (after content/ui/pictures.json) on one contact sheet, to look at them together.

#include "game/GameTypes.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/RenderTarget.h"
#include "host/desktop/SceneRenderer.h"
#include "host/desktop/UiPictures.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/camera/Camera.h"
#include "platform/content/ContentLoader.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <memory>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1440, kHeight = 810; // pixels of a page: 16:9, sharp up to about 1.5x
constexpr int kSupersample = 2;             // drawn this many times larger, then averaged down

using platform::Engine;
using platform::SceneObject;

// Light, air and sky of one shot.
struct Mood {
    glm::vec3 sunEuler; // degrees: pitch down, yaw; the way the light travels
    glm::vec3 sunColor; // rgb 0..1
    float sunIntensity; // multiplier
    glm::vec3 ambient;  // rgb 0..1
    float ambientIntensity;
    glm::vec3 fog; // rgb 0..1
    float fogStart, fogEnd;
    std::string sky; // a sky material of content/materials
};

struct Shot {
    std::string picture; // file stem
    Mood mood;
    glm::vec3 eye, target;
    float fieldOfView; // degrees, vertical
    std::function<void(Engine&)> stage;
};

// A still copy of a prefab's meshes: no bodies, no scripts, nothing that moves on its own.
SceneObject& copyMeshes(const SceneObject& from, platform::Scene& scene, platform::Transform* parent) {
    SceneObject& to = scene.createObject(from.name() + "(still)", parent);
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    const auto* mesh = from.getComponent<platform::MeshRenderer>();
    if (mesh && mesh->enabled()) {
        auto& copy = to.addComponent<platform::MeshRenderer>();
        copy.mesh = mesh->mesh;
        copy.material = mesh->material;
        copy.color = mesh->color;
    }
    for (const platform::Transform* child : from.transform().children())
        if (child->object().activeSelf())
            copyMeshes(child->object(), scene, &to.transform());
    return to;
}

SceneObject& place(Engine& engine, const std::string& prefab, glm::vec3 position, float yaw,
                   float pitch = 0.0f, float roll = 0.0f) {
    std::vector<platform::LoadError> errors;
    const platform::Ref<SceneObject> source = engine.content().prefab(prefab, errors);
    if (!source)
        throw std::runtime_error("no prefab " + prefab + (errors.empty() ? "" : ": " + errors[0].text()));
    SceneObject& root = copyMeshes(*source, engine.scene(), nullptr);
    root.transform().setLocalPosition(position);
    root.transform().setLocalEulerAngles({pitch, yaw, roll});
    return root;
}

// The enemy plane as the dictator's elite fly it: the L39 jet, no propeller (as in the last mission).
void jet(Engine& engine, glm::vec3 position, float yaw, float pitch = 0.0f, float roll = 0.0f) {
    SceneObject& plane = place(engine, "EnemyPlane", position, yaw, pitch, roll);
    if (platform::Transform* model = plane.transform().find("model(still)"))
        model->object().getComponent<platform::MeshRenderer>()->mesh = "L39";
    if (platform::Transform* propeller = plane.transform().find("MainPropeller(still)"))
        propeller->object().setActive(false);
}

// One mesh of content/meshes, tinted.
SceneObject& placeMesh(Engine& engine, const std::string& mesh, glm::vec3 position, float yaw,
                       glm::vec3 scale, glm::vec4 color = glm::vec4(1.0f)) {
    SceneObject& o = engine.scene().createObject(mesh + "(still)");
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return o;
}

// A fire: flames low and bright, a glow that lights the walls around, and a column of smoke.
void fire(Engine& engine, glm::vec3 at, float size, int seed) {
    SceneObject& o = engine.scene().createObject("fire(still)");
    o.transform().setLocalPosition(at);
    auto& flames = o.addComponent<platform::ParticleEffect>();
    flames.rate = 60.0f * size;
    flames.lifetime = 1.1f;
    flames.speed = 2.5f * size;
    flames.size = 3.0f * size;
    flames.gravity = -3.0f;
    flames.shapeRadius = 2.0f * size;
    flames.startColor = {1.0f, 0.6f, 0.15f, 1.0f};
    flames.endColor = {0.6f, 0.12f, 0.02f, 0.0f};
    flames.maxParticles = 400;
    flames.seed = seed;
    SceneObject& s = engine.scene().createObject("smoke(still)", &o.transform());
    s.transform().setLocalPosition({0.0f, 4.0f * size, 0.0f});
    auto& smoke = s.addComponent<platform::ParticleEffect>();
    smoke.rate = 14.0f * size;
    smoke.lifetime = 7.0f;
    smoke.speed = 1.5f;
    smoke.size = 9.0f * size;
    smoke.gravity = -1.6f;
    smoke.shapeRadius = 2.5f * size;
    smoke.startColor = {0.12f, 0.1f, 0.09f, 0.85f};
    smoke.endColor = {0.2f, 0.18f, 0.17f, 0.0f};
    smoke.maxParticles = 400;
    smoke.seed = seed + 100;
    SceneObject& g = engine.scene().createObject("glow(still)", &o.transform());
    g.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
    auto& glow = g.addComponent<platform::Light>();
    glow.type = platform::LightType::Point;
    glow.color = {1.0f, 0.5f, 0.15f};
    glow.intensity = 2.5f;
    glow.range = 30.0f * size;
}

// A low poisonous haze lying over the ground.
void haze(Engine& engine, glm::vec3 at, float radius, int seed) {
    SceneObject& o = engine.scene().createObject("haze(still)");
    o.transform().setLocalPosition(at);
    auto& h = o.addComponent<platform::ParticleEffect>();
    h.rate = 18.0f;
    h.lifetime = 6.0f;
    h.speed = 0.6f;
    h.size = 14.0f;
    h.gravity = 0.0f;
    h.shapeRadius = radius;
    h.startColor = {0.45f, 0.85f, 0.2f, 0.07f};
    h.endColor = {0.3f, 0.6f, 0.15f, 0.0f};
    h.maxParticles = 300;
    h.seed = seed;
}

void light(Engine& engine, glm::vec3 at, glm::vec3 color, float intensity, float range) {
    SceneObject& o = engine.scene().createObject("lamp(still)");
    o.transform().setLocalPosition(at);
    auto& l = o.addComponent<platform::Light>();
    l.type = platform::LightType::Point;
    l.color = color;
    l.intensity = intensity;
    l.range = range;
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        // The dictator's base in the far east at nightfall: his jets lined up on the runway under red
        // lamps, more in the blood-red sky. The page paints his figure over the left of it.
        {"preludePage1",
         {{8.0f, 80.0f, 0.0f},
          {1.0f, 0.35f, 0.2f},
          0.9f,
          {0.6f, 0.3f, 0.35f},
          0.4f,
          {0.25f, 0.06f, 0.06f},
          150.0f,
          900.0f,
          "tyrantSky"},
         {598.0f, 3.2f, -16.0f},
         {640.0f, 6.0f, 6.0f},
         42.0f,
         [](Engine& e) {
             for (int i = 0; i < 6; ++i) {
                 const float x = 612.0f + 16.0f * static_cast<float>(i),
                             z = -2.0f + 7.0f * static_cast<float>(i);
                 jet(e, {x, 1.4f, z}, -150.0f);
                 light(e, {x + 4.0f, 6.0f, z - 8.0f}, {1.0f, 0.12f, 0.08f}, 2.5f, 22.0f);
             }
             jet(e, {640.0f, 32.0f, 70.0f}, -120.0f, -8.0f, 25.0f);
             jet(e, {662.0f, 38.0f, 80.0f}, -120.0f, -8.0f, 25.0f);
             jet(e, {618.0f, 36.0f, 90.0f}, -120.0f, -8.0f, 25.0f);
         }},
        // His troops take the town at dusk: tanks roll in over the bridge, his planes overhead,
        // houses burn and barrels of poison leak into the fields.
        {"preludePage2",
         {{10.0f, -60.0f, 0.0f},
          {1.0f, 0.45f, 0.2f},
          0.8f,
          {0.6f, 0.4f, 0.35f},
          0.45f,
          {0.35f, 0.16f, 0.08f},
          150.0f,
          800.0f,
          "burningSky"},
         {-160.0f, 22.0f, -300.0f},
         {-280.0f, 10.0f, -232.0f},
         55.0f,
         [](Engine& e) {
             place(e, "EnemyTank", {-196.0f, 0.4f, -250.0f}, -90.0f);
             place(e, "EnemyTank", {-222.0f, 0.0f, -253.0f}, -90.0f);
             place(e, "EnemyTank", {-160.0f, 0.0f, -262.0f}, -80.0f);
             for (int i = 0; i < 3; ++i)
                 place(e, "EnemyPlane", {-205.0f - 14.0f * i, 34.0f + 5.0f * i, -262.0f + 9.0f * i}, -55.0f,
                       6.0f, -25.0f);
             fire(e, {-300.0f, 2.0f, -215.0f}, 1.4f, 1);
             fire(e, {-360.0f, 2.0f, -220.0f}, 1.6f, 2);
             fire(e, {-235.0f, 2.0f, -216.0f}, 1.3f, 3);
             fire(e, {-322.0f, 2.0f, -284.0f}, 1.5f, 4);
             fire(e, {-402.0f, 2.0f, -170.0f}, 1.8f, 5);
             fire(e, {-270.0f, 3.0f, -264.0f}, 1.7f, 6);
             for (int i = 0; i < 6; ++i)
                 placeMesh(e, "Barrel", {-205.0f - 3.0f * i, 0.0f, -290.0f + 2.5f * (i % 3)}, 25.0f * i,
                           glm::vec3(1.0f));
             haze(e, {-212.0f, 0.5f, -288.0f}, 8.0f, 7);
         }},
        // The squadron "Ironwing" at dawn: our planes on the runway, the sun coming up in the east.
        {"preludePage3",
         {{10.0f, -120.0f, 0.0f},
          {1.0f, 0.66f, 0.42f},
          1.3f,
          {0.8f, 0.66f, 0.62f},
          0.6f,
          {0.95f, 0.62f, 0.45f},
          250.0f,
          1500.0f,
          "dawnSky"},
         {-550.0f, 4.6f, -129.0f},
         {-522.0f, 5.0f, -104.0f},
         40.0f,
         [](Engine& e) {
             place(e, "PlayerPlane", {-537.0f, 1.3f, -114.0f}, -25.0f);
             place(e, "PlayerPlane", {-524.0f, 1.3f, -104.0f}, -25.0f);
             place(e, "PlayerPlane", {-538.0f, 1.3f, -96.0f}, -25.0f);
             // The first of them already up, climbing away into the morning.
             place(e, "PlayerPlane", {-500.0f, 26.0f, -62.0f}, 35.0f, -12.0f, -20.0f);
         }},
    };
    return all;
}

void setMood(Engine& engine, const Mood& m) {
    auto* settings = engine.scene().findObjectOfType<platform::RenderSettings>();
    if (!settings)
        throw std::runtime_error("Level1 has no RenderSettings");
    settings->ambientColor = m.ambient;
    settings->ambientIntensity = m.ambientIntensity;
    settings->fogColor = m.fog;
    settings->fogStart = m.fogStart;
    settings->fogEnd = m.fogEnd;
    settings->skyMaterial = m.sky;
    for (platform::Light* l : engine.scene().findObjectsOfType<platform::Light>())
        if (l->type == platform::LightType::Directional) {
            l->object().transform().setEulerAngles(m.sunEuler);
            l->color = m.sunColor;
            l->intensity = m.sunIntensity;
        }
}

bool writeRgb(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rgb) {
    stbi_write_png_compression_level = 9;
    return stbi_write_png(file.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

// Averages factor × factor pixels into one and darkens the corners a little, which keeps the eye
// in the middle and the page's text readable at the edges.
std::vector<std::uint8_t> shrink(const std::vector<std::uint8_t>& big, int w, int h, int factor) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3);
    const int bigWidth = w * factor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum +=
                            big[(static_cast<std::size_t>(y * factor + dy) * bigWidth + x * factor + dx) * 3 +
                                c];
                const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
                const float shade =
                    1.0f - 0.55f * std::clamp((glm::length(p - 0.5f) - 0.4f) / 0.4f, 0.0f, 1.0f);
                out[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(
                    std::lround(static_cast<float>(sum) / static_cast<float>(factor * factor) * shade));
            }
    return out;
}

void render(const Shot& shot, const std::filesystem::path& outDir) {
    platform::random().reseed(7); // the same page on every run
    platform::Engine::Options options;
    options.contentDir = SKYTURN_CONTENT_DIR;
    Engine engine(options);
    const int w = kWidth * kSupersample, h = kHeight * kSupersample;
    engine.setScreenSize(w, h);
    std::vector<std::string> errors;
    if (!engine.loadSceneNow("Level1", errors))
        throw std::runtime_error("Level1 does not load: " + (errors.empty() ? std::string() : errors[0]));
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60.0);
    shot.stage(engine);
    for (auto* p : engine.scene().findObjectsOfType<platform::ParticleEffect>())
        if (p->object().name().find("(still)") != std::string::npos)
            p->play();
        else if (p->object().name() == "clouds") {
            // Its white puffs glow like suns in a dark sky; the cloud meshes stay.
            p->stop();
            p->clear();
        }
    // Let the fires burn a while; the battle's own start-up may move its camera meanwhile.
    for (int i = 0; i < 420; ++i)
        engine.frame(1.0 / 60.0);
    setMood(engine, shot.mood);
    platform::Ref<platform::Camera> camera = platform::Camera::main(engine);
    if (!camera)
        throw std::runtime_error("Level1 has no main camera");
    camera->fieldOfView = shot.fieldOfView;
    camera->farClip = 2000.0f;
    camera->object().transform().setPosition(shot.eye);
    camera->object().transform().lookAt(shot.target);

    host::SceneRenderer renderer(SKYTURN_CONTENT_DIR);
    host::RenderTarget target;
    std::string error;
    if (!renderer.init(error) || !target.resize(w, h, error))
        throw std::runtime_error(error);
    target.bind();
    renderer.render(engine, w, h);
    const std::filesystem::path file = outDir / (shot.picture + ".png");
    if (!writeRgb(file, kWidth, kHeight, shrink(target.readPixels(), kWidth, kHeight, kSupersample)))
        throw std::runtime_error("cannot write " + file.string());
    std::cout << "picturegen: " << file.string() << " (" << kWidth << "x" << kHeight << ")\n";
}

// The pages and the badges as the UI atlas holds them, on a grey sheet: pages at half size in one
// row, the badges below.
void contactSheet(const std::filesystem::path& file) {
    const host::UiPictureAtlas atlas =
        host::loadPictureAtlas(std::filesystem::path(SKYTURN_CONTENT_DIR) / "ui" / "pictures.json");
    const int margin = 16, pageW = kWidth / 2, pageH = kHeight / 2, badge = 256;
    const int sheetW = std::max(3 * pageW + 4 * margin, 5 * badge + 6 * margin);
    const int sheetH = pageH + 2 * badge + 4 * margin;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(sheetW) * sheetH * 3, 90);
    const glm::vec2 atlasSize(static_cast<float>(atlas.bitmap.width),
                              static_cast<float>(atlas.bitmap.height));
    // Nearest texel of the picture at (u, v) of its region, v up; drawn into the box at x0, y0 (top).
    auto draw = [&](const std::string& id, int x0, int y0, int bw, int bh) {
        const auto it = atlas.pictures.find(id);
        if (it == atlas.pictures.end()) {
            std::cerr << "picturegen: no picture " << id << " in the atlas\n";
            return;
        }
        const glm::vec2 lo = it->second.uvMin * atlasSize, hi = it->second.uvMax * atlasSize;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const glm::vec2 t((static_cast<float>(x) + 0.5f) / static_cast<float>(bw),
                                  1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(bh));
                const glm::ivec2 texel(lo + t * (hi - lo));
                const glm::vec4 c = atlas.bitmap.at(texel.x, texel.y);
                std::uint8_t* px = &rgb[(static_cast<std::size_t>(y0 + y) * sheetW + x0 + x) * 3];
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<std::uint8_t>(
                        std::clamp(c[k] * 255.0f + (1.0f - c.w) * static_cast<float>(px[k]), 0.0f, 255.0f));
            }
    };
    for (int i = 0; i < 3; ++i)
        draw("preludePage" + std::to_string(i + 1), margin + i * (pageW + margin), margin, pageW, pageH);
    for (int i = 0; i < 10; ++i)
        draw("missionBadge" + std::to_string(i + 1), margin + (i % 5) * (badge + margin),
             pageH + 2 * margin + (i / 5) * (badge + margin), badge, badge);
    if (!writeRgb(file, sheetW, sheetH, rgb))
        throw std::runtime_error("cannot write " + file.string());
    std::cout << "picturegen: " << file.string() << " (atlas " << atlas.bitmap.width << "x"
              << atlas.bitmap.height << ", " << atlas.pictures.size() << " pictures)\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: picturegen OUT_DIR [--sheet FILE.png] [--only NAME]\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::string sheet, only;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        (flag == "--sheet" ? sheet : only) = argv[i + 1];
    }
    try {
        game::registerAllTypes();
        std::string error;
        auto window = host::GlWindow::open("picturegen", 320, 180, SDL_WINDOW_HIDDEN, error);
        if (!window)
            throw std::runtime_error(error);
        for (const Shot& shot : shots())
            if (only.empty() || only == shot.picture)
                render(shot, outDir);
        if (!sheet.empty())
            contactSheet(sheet);
    } catch (const std::exception& e) {
        std::cerr << "picturegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
