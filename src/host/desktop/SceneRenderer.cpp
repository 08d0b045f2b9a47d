/*
 * Draws one frame of the scene with OpenGL. render runs the steps in a fixed order: gather sorts
 * the live components into lists, setupView turns camera, settings and lights into view_, and then
 * sky, terrain, meshes and effects are drawn from those. The lists in gathered_ borrow pointers
 * from the engine and are refilled each frame. lightFor remembers the lights last set on a
 * program, so that memory has to be reset whenever a program's lighting is set up anew.
 */
#include "host/desktop/SceneRenderer.h"

#include "host/desktop/Shaders.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/LightPicking.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_set>

namespace host {

using namespace platform;

namespace {

// The view when the scene has no main camera.
constexpr glm::vec3 kEye{0.0f, 60.0f, -120.0f}; // metres, behind and above the origin
constexpr float kFovDegrees = 60.0f;            // vertical
constexpr float kNear = 0.5f, kFar = 5000.0f;   // metres: the whole battle map fits
// The light of a scene without render settings (content still being written): from above, a little
// from the left and behind, so that box faces read as solids.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f));
constexpr float kDefaultAmbient = 0.35f;
// Stand-in boxes for solid objects without a mesh: neutral grey.
const glm::vec4 kFallbackGrey{0.62f, 0.62f, 0.60f, 1.0f};

// One mesh or grey box waiting to be drawn. The depth stays 0 for boxes, which go to the opaque
// list, where it is not used.
struct DrawItem {
    const MeshCache::Entry* mesh = nullptr; // nullptr: the fallback box
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f}; // material × renderer colour
    bool unlit = false;
    bool water = false;
    float depth = 0.0f;     // along the camera's forward, for far-to-near sorting
    glm::vec3 centre{0.0f}; // world bounding sphere, for its lights
    float radius = 0.0f;
};

// Planes of the view volume (inward normals) from a view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // GLM stores columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // when −w ≤ x, y, z ≤ w in clip space; the left plane, for example, is row 3 + row 0, since x
    // + w ≥ 0 there.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                       t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Scaling each normal to length 1 turns the plane equation into a true distance, which
    // sphereVisible compares with a radius.
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
    return planes;
}

// A centre 3 m outside a plane is rejected with radius 2 and kept with radius 4. The test errs
// towards keeping: a sphere near a corner of the view can pass all six planes and still be out of
// sight.
bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
            return false;
    return true;
}

bool usable(const SceneObject& o) {
    return Scene::isLive(o) && o.activeInHierarchy();
}

} // namespace

// Everything gather finds for one frame. The pointers are borrowed from the engine and the mesh
// cache, so they must not be used once the scene has changed; gather clears them before filling
// the lists again.
struct SceneRenderer::Gathered {
    const Camera* camera = nullptr;
    const RenderSettings* settings = nullptr;
    const Light* sun = nullptr;
    std::vector<const Light*> points;
    std::vector<std::pair<const MeshRenderer*, const SceneObject*>> renderers;
    std::vector<const TerrainCollider*> terrains;
    std::vector<const ParticleEffect*> particles;
    std::vector<const TrailEffect*> trails;
    // A solid collider as a box. A sphere is stored as the cube around it, so radius 0.5 gives a
    // size of 1 × 1 × 1.
    struct Solid {
        const SceneObject* object;
        glm::vec3 center, size; // local units
    };
    std::vector<Solid> solids;
    std::unordered_set<const SceneObject*> meshOwners; // objects with a mesh renderer of their own
    std::unordered_set<const SceneObject*> meshTrees;  // ... or one below them
    std::vector<DrawItem> opaque, blended;

    void clear() {
        camera = nullptr, settings = nullptr, sun = nullptr;
        points.clear(), renderers.clear(), terrains.clear(), particles.clear(), trails.clear(),
            solids.clear();
        meshOwners.clear(), meshTrees.clear(), opaque.clear(), blended.clear();
    }
};

// meshes_ is built from contentDir_, which works because contentDir_ is declared first in the
// class.
SceneRenderer::SceneRenderer(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), meshes_(contentDir_), gathered_(std::make_unique<Gathered>()) {}

// Defined here, where Gathered is a complete type, because the unique_ptr has to delete one.
SceneRenderer::~SceneRenderer() = default;

// Stops at the first part that fails. Mesh and water share one vertex shader, which lets
// drawMeshes feed both programs the same model, normal and tint values.
bool SceneRenderer::init(std::string& error) {
    return meshProgram_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) &&
           waterProgram_.build("water", shaders::kMeshVertex, shaders::kWaterFragment, error) &&
           sky_.init(error) && effects_.init(error);
}

void SceneRenderer::gather(Engine& engine, Gathered& g) {
    g.clear();
    g.camera = Camera::main(engine).get();
    const Registry& registry = Registry::instance();
    // Exact types by their registry entries: one pointer compare per component instead of casts.
    const TypeInfo* meshType = registry.get<MeshRenderer>();
    const TypeInfo* lightType = registry.get<Light>();
    const TypeInfo* settingsType = registry.get<RenderSettings>();
    const TypeInfo* terrainType = registry.get<TerrainCollider>();
    const TypeInfo* particleType = registry.get<ParticleEffect>();
    const TypeInfo* trailType = registry.get<TrailEffect>();
    const TypeInfo* boxType = registry.get<BoxCollider>();
    const TypeInfo* ballType = registry.get<SphereCollider>();
    for (const auto& object : engine.scene().objects()) {
        if (!usable(*object))
            continue;
        for (const auto& component : object->components()) {
            const Component* c = component.get();
            // A component that is switched off or about to be destroyed counts as absent, even for
            // meshOwners and meshTrees.
            if (!c->enabled() || c->destroyRequested())
                continue;
            const TypeInfo* type = c->typeInfo();
            if (type == meshType) {
                g.renderers.emplace_back(static_cast<const MeshRenderer*>(c), object.get());
                g.meshOwners.insert(object.get());
                // Marks the object and its ancestors, stopping at the first one already marked,
                // since everything above that was marked with it. With two wheels under a car, the
                // first marks wheel, car and the car's parents; the second marks itself and stops
                // at the car.
                for (const Transform* t = &object->transform(); t && g.meshTrees.insert(&t->object()).second;
                     t = t->parent()) {
                }
            } else if (type == lightType) {
                const auto* light = static_cast<const Light*>(c);
                // The first light that is not a point light becomes the sun, and later ones are
                // ignored. Render settings follow the same first-one-wins rule, so the order of
                // objects in the scene matters.
                if (light->type == LightType::Point)
                    g.points.push_back(light);
                else if (!g.sun)
                    g.sun = light;
            } else if (type == settingsType) {
                if (!g.settings)
                    g.settings = static_cast<const RenderSettings*>(c);
            } else if (type == terrainType) {
                g.terrains.push_back(static_cast<const TerrainCollider*>(c));
            } else if (type == particleType) {
                g.particles.push_back(static_cast<const ParticleEffect*>(c));
            } else if (type == trailType) {
                g.trails.push_back(static_cast<const TrailEffect*>(c));
            } else if (type == boxType) {
                // Triggers are left out, as they are not solid and must not show up as grey boxes.
                if (const auto* box = static_cast<const BoxCollider*>(c); !box->isTrigger())
                    g.solids.push_back({object.get(), box->center(), box->size()});
            } else if (type == ballType) {
                if (const auto* ball = static_cast<const SphereCollider*>(c); !ball->isTrigger())
                    g.solids.push_back({object.get(), ball->center(), glm::vec3(2.0f * ball->radius())});
            }
        }
    }
}

void SceneRenderer::setupView(Engine& engine, int width, int height, const Gathered& g) {
    FrameView& v = view_;
    if (g.camera) {
        v.view = g.camera->viewMatrix();
        v.projection = g.camera->projectionMatrix();
        const Transform& t = g.camera->transform();
        v.cameraPosition = t.position();
        v.cameraRight = t.right(), v.cameraUp = t.up(), v.cameraForward = t.forward();
    } else {
        // The same handedness change as Camera::viewMatrix: a left-handed look-at, then z mirrored.
        const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
        const glm::mat4 lookAt = glm::lookAtLH(kEye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        v.view = mirrorZ * lookAt;
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        v.projection = glm::perspective(glm::radians(kFovDegrees), aspect, kNear, kFar);
        // The inverse of the unmirrored look-at has the eye's right, up and forward axes as its
        // first three columns. Using v.view instead would turn the forward axis round.
        const glm::mat4 world = glm::inverse(lookAt);
        v.cameraPosition = kEye;
        v.cameraRight = glm::vec3(world[0]), v.cameraUp = glm::vec3(world[1]),
        v.cameraForward = glm::vec3(world[2]);
    }
    v.viewProjection = v.projection * v.view;
    v.time = static_cast<float>(engine.time().time);

    const RenderSettings* s = g.settings;
    // Clamping keeps the sun's share, 1 − ambient, between 0 and 1. In a scene with neither
    // settings nor sun, ambient 0.35 leaves 0.65 for the default sun, 1.0 in all.
    const float ambient = s ? std::clamp(s->ambientIntensity, 0.0f, 1.0f) : kDefaultAmbient;
    v.ambient = (s ? s->ambientColor : glm::vec3(1.0f)) * ambient;
    // The sun lights what ambient light leaves, so a face turned to a sun of intensity 1 shows its
    // own colour, not a washed-out one.
    if (g.sun) {
        v.sunDirection = glm::normalize(g.sun->transform().forward());
        v.sunColor = g.sun->color * g.sun->intensity * (1.0f - ambient);
    } else if (!s) {
        v.sunDirection = kDefaultSunDirection;
        v.sunColor = glm::vec3(1.0f - ambient);
    } else {
        // With render settings but no sun, only ambient and point lights remain; the default sun
        // is for scenes that have neither.
        v.sunColor = glm::vec3(0.0f);
    }
    v.fogColor = s ? s->fogColor : glm::vec3(0.70f, 0.78f, 0.86f);
    v.fogStart = s ? s->fogStart : 300.0f;
    v.fogEnd = s ? s->fogEnd : 1500.0f;

    // The frame's point lights; in the rare frame with more than the shaders hold, the nearest to the eye.
    std::vector<std::pair<float, const Light*>> near;
    near.reserve(g.points.size());
    for (const Light* l : g.points)
        near.emplace_back(glm::distance(l->transform().position(), v.cameraPosition), l);
    const std::size_t n = std::min<std::size_t>(near.size(), shaders::kMaxFrameLights);
    // Only the first n places need to be in order; the lights past them are dropped.
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    // The index of a light in this list is what pickLights hands out, so the list must stay
    // unchanged until the frame is drawn.
    v.points.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Light& l = *near[i].second;
        v.points.push_back({l.transform().position(), l.color * l.intensity, l.range});
    }
    stats_.pointLights = static_cast<int>(n);
}

// The lights of one draw: the strongest at its bounding sphere, set only when they change.
void SceneRenderer::lightFor(GlProgram& program, const glm::vec3& centre, float radius) {
    // Callers make the program current first. The picks are indices into view_.points, and both
    // their count and order must match the last ones for the update to be skipped. Changing
    // program also forces an update, because each GL program keeps its own uniform values.
    std::array<int, shaders::kMaxLightsPerDraw> picked{};
    const int n = pickLights(view_.points, centre, radius, picked);
    stats_.mostLightsPerDraw = std::max(stats_.mostLightsPerDraw, n);
    const std::span<const int> now(picked.data(), static_cast<std::size_t>(n));
    if (&program == lastLitProgram_ &&
        std::ranges::equal(now, std::span<const int>(lastPicked_.data(), lastPickedCount_)))
        return;
    FrameView::applyPicked(program, now);
    lastLitProgram_ = &program;
    std::copy(now.begin(), now.end(), lastPicked_.begin());
    lastPickedCount_ = now.size();
}

// Expects the mesh program in use with its lighting applied, as render leaves it. It fills the
// opaque and blended lists, skipping meshes outside the view, then draws the first list grouped by
// mesh and the second by depth.
void SceneRenderer::drawMeshes(Gathered& g) {
    const auto planes = frustumPlanes(view_.viewProjection);
    MaterialLibrary& materials = MaterialLibrary::of(contentDir_);
    for (const auto& [renderer, object] : g.renderers) {
        const MeshCache::Entry* mesh = meshes_.get(renderer->mesh);
        if (!mesh)
            continue; // missing or wrong: logged once by the library
        DrawItem item;
        item.mesh = mesh;
        item.model = object->transform().localToWorldMatrix();
        // The bounding sphere sits at the middle of the local box, with half its diagonal times
        // the largest axis scale as radius. A 2 × 2 × 1 box has diagonal 3; with scale (1, 2, 1)
        // the radius is 1.5 × 2 = 3, enough for any rotation.
        const glm::vec3 lo = mesh->mesh->boundsMin, hi = mesh->mesh->boundsMax;
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const float scale =
            std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                      glm::length(glm::vec3(item.model[2]))});
        if (!sphereVisible(planes, centre, glm::length(hi - lo) * 0.5f * scale)) {
            ++stats_.culled;
            continue;
        }
        item.tint = renderer->color;
        // Without a usable material the renderer's colour stands alone. The combined alpha then
        // picks the list: 1.0 × 0.5 = 0.5 is blended, while water is blended whatever its alpha.
        if (!renderer->material.empty())
            if (const Material* m = materials.get(renderer->material).get()) {
                item.tint *= m->color;
                item.unlit = m->shader == MaterialShader::Unlit;
                item.water = m->shader == MaterialShader::Water;
            }
        // Measured along the view direction, not as straight distance to the eye.
        item.depth = glm::dot(centre - view_.cameraPosition, view_.cameraForward);
        item.centre = centre;
        item.radius = glm::length(hi - lo) * 0.5f * scale;
        (item.water || item.tint.w < 0.999f ? g.blended : g.opaque).push_back(item);
    }
    // Boxes for solid objects that have no mesh anywhere on them, above or below: the map stays
    // visible while its meshes are being written.
    for (const Gathered::Solid& s : g.solids) {
        // meshTrees answers for the object and everything below it, and the loop looks for owners
        // above. The loop must not use meshTrees: a parent is in there because of any child, so
        // one meshed sibling would hide the boxes of all the others.
        bool meshed = g.meshTrees.contains(s.object);
        for (const Transform* t = s.object->transform().parent(); t && !meshed; t = t->parent())
            meshed = g.meshOwners.contains(&t->object());
        if (meshed)
            continue;
        const Transform& t = s.object->transform();
        DrawItem item;
        // The shared box has side 1, so it is scaled to full size, then rotated, then moved. A
        // collider 3 wide on an object scaled by 2 becomes 6 wide.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), t.transformPoint(s.center)) *
                                    glm::mat4_cast(t.rotation()),
                                t.lossyScale() * s.size);
        item.tint = kFallbackGrey;
        item.centre = t.transformPoint(s.center);
        // The size is already in world units here, so half the diagonal needs no further scale.
        item.radius = glm::length(t.lossyScale() * s.size) * 0.5f;
        g.opaque.push_back(item);
        ++stats_.fallbackBoxes;
    }

    // Opaque: grouped by mesh so each vertex array is bound once.
    std::sort(g.opaque.begin(), g.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    GlProgram& p = meshProgram_;
    const GLint uModel = p.uniform("uModel"), uNormal = p.uniform("uNormalMatrix"),
                uTint = p.uniform("uTint"), uUnlit = p.uniform("uUnlit");
    // Starts empty because the terrain pass may have left another vertex array bound. It carries
    // over from the opaque to the blended loop, since changing program does not change the bound
    // array.
    const GpuMesh* bound = nullptr;
    // Draws one item. The program must be in use and the uniform locations must be its own, as
    // locations differ between programs.
    const auto drawItem = [&](GlProgram& program, const DrawItem& item, GLint model, GLint normal, GLint tint,
                              GLint unlit) {
        const glm::mat3 linear(item.model);
        // A scale of (1, 1, 0) has determinant 0, and the inverse below would divide by it. Very
        // small objects go too: a uniform scale of 0.00001 gives 1e-15.
        if (std::abs(glm::determinant(linear)) < 1e-12f)
            return; // flat: no normals, nothing to see
        // Unlit items leave the program's lights as they are, so the remembered picks stay true
        // for the next lit one.
        if (!item.unlit)
            lightFor(program, item.centre, item.radius);
        // The inverse transpose keeps normals at right angles to their faces under uneven scale:
        // stretching x by 2 halves the x part of the normal. Its length changes as well.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const GpuMesh* gpu = item.mesh ? item.mesh->gpu.get() : &meshes_.box();
        if (gpu != bound) {
            gpu->bind();
            bound = gpu;
        }
        glUniformMatrix4fv(model, 1, GL_FALSE, &item.model[0][0]);
        glUniformMatrix3fv(normal, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4fv(tint, 1, &item.tint.x);
        if (unlit >= 0)
            glUniform1i(unlit, item.unlit ? 1 : 0);
        gpu->draw();
        // Counts grey boxes too, which fallbackBoxes counts separately.
        ++stats_.meshDraws;
    };
    for (const DrawItem& item : g.opaque)
        drawItem(p, item, uModel, uNormal, uTint, uUnlit);

    // See-through meshes and water, far to near, blended over what is drawn.
    if (g.blended.empty())
        return;
    // Water and see-through meshes share one order, since blending is right only when what lies
    // behind is already drawn.
    std::sort(g.blended.begin(), g.blended.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write their own, so
    // they cannot hide one another.
    glDepthMask(GL_FALSE);
    bool waterInUse = false;
    // The water program gets its frame lighting here, only in frames with something to blend.
    // Uniforms are set on the program in use, so it has to be current first; the mesh program then
    // returns to match waterInUse being false.
    waterProgram_.use();
    view_.applyLighting(waterProgram_);
    // Makes the next lit draw set its lights instead of trusting the remembered ones.
    lastLitProgram_ = nullptr;
    meshProgram_.use();
    for (const DrawItem& item : g.blended) {
        if (item.water != waterInUse) {
            (item.water ? waterProgram_ : meshProgram_).use();
            waterInUse = item.water;
        }
        GlProgram& q = item.water ? waterProgram_ : meshProgram_;
        drawItem(q, item, q.uniform("uModel"), q.uniform("uNormalMatrix"), q.uniform("uTint"),
                 q.uniform("uUnlit"));
    }
    // Must be restored: a closed depth mask also blocks clearing the depth buffer, not just
    // drawing to it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::render(Engine& engine, int width, int height) {
    // Reset before setupView, which already writes the point light count.
    stats_ = {};
    Gathered& g = *gathered_;
    gather(engine, g);
    setupView(engine, width, height, g);

    glViewport(0, 0, width, height);
    const Material* sky = nullptr;
    if (g.settings && !g.settings->skyMaterial.empty())
        sky = MaterialLibrary::of(contentDir_).get(g.settings->skyMaterial).get();
    const glm::vec3 clear = g.camera ? glm::vec3(g.camera->backgroundColor) : glm::vec3(0.55f, 0.68f, 0.80f);
    sky_.draw(view_, sky, clear);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // No face culling: the z mirror turns windings over, and some parts are open shells.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The program has to be in use before its lighting is applied, and it stays in use for the
    // terrain and the opaque meshes.
    meshProgram_.use();
    view_.applyLighting(meshProgram_);
    // The point light list was rebuilt for this frame, so equal indices from the last frame may
    // mean other lights.
    lastLitProgram_ = nullptr;
    const auto planes = frustumPlanes(view_.viewProjection);
    // The callback decides for each patch: false leaves it out, true comes after its lights are
    // set. Patches left out are not added to the culled count.
    terrain_.draw(g.terrains, meshProgram_, [&](const TerrainRenderer::Patch& patch) {
        if (!sphereVisible(planes, patch.centre, patch.radius))
            return false;
        lightFor(meshProgram_, patch.centre, patch.radius);
        return true;
    });
    drawMeshes(g);
    glBindVertexArray(0);

    // Comes after all meshes, with the depth test still on, so the effects are laid over a
    // finished picture.
    effects_.draw(view_, g.particles, g.trails, engine.time().time);
    // Leaves depth testing off and no program or mesh array bound for whatever draws next.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

} // namespace host
