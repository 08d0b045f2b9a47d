/*
 * Once per drawn frame, lateUpdate asks missionTargets for the units still to be destroyed and
 * hands the list to mark, which projects each one through the main camera. placeTargetMark is pure
 * geometry: it turns the projected point into a ring position or a spot and direction for an edge
 * arrow. The copies shown come from two pools indexed by place in the list, which grow on demand
 * and are hidden, not destroyed, when the list gets shorter. Positions are worked out in screen
 * pixels and become UI units only in placeAt.
 */
#include "battle/TargetMarkers.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/camera/Camera.h"
#include "platform/ui/UiRect.h"
#include "units/M5RiverBoat.h"
#include "units/M8BarrelsManager.h"
#include "units/M8TruckManager.h"
#include "units/Tank2Manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace battle {

namespace {

using platform::Ref;
using platform::SceneObject;

// An empty reference or a unit without the component T counts as not standing, so callers can pass
// unset fields.
template <class T> bool standing(const Ref<SceneObject>& unit) {
    const T* c = unit ? unit->getComponent<T>() : nullptr;
    return c && !c->isDead;
}

// Appends to `out` without clearing it, so one list can be built from several groups. Inactive
// units are dropped, but isDead isn't looked at: callers that need it test it first.
void addStanding(std::vector<Ref<SceneObject>>& out, const std::vector<Ref<SceneObject>>& units) {
    for (const Ref<SceneObject>& unit : units)
        if (unit && unit->activeInHierarchy())
            out.push_back(unit);
}

// Compares enum values with both ends included, so it relies on the order in which GameStatus is
// declared: a status inserted between these two counts as the player's turn.
bool inPlayerTurn(GameStatus s) {
    const int n = static_cast<int>(s);
    return n >= static_cast<int>(GameStatus::PLAYER_CHOOSING_PLANE_Begin) &&
           n <= static_cast<int>(GameStatus::PLAYER_PLANE_BOMB_ENEMYTANK2_End);
}

} // namespace

std::vector<Ref<SceneObject>> missionTargets(Scene1Manager& m) {
    std::vector<Ref<SceneObject>> out;
    if (m.missionComleted)
        return out;
    switch (m.inventoryCurrentMission) {
    case 1:
        addStanding(out, {m.enemyHammer1});
        break;
    case 2:
        // A search: the barrels are for the player to find, so they get no marks.
        break;
    case 5:
        addStanding(out, m.EnemyCharecters);
        if (auto* boat = m.scene().findObjectOfType<units::M5RiverBoat>(); boat && !boat->isDead)
            addStanding(out, {Ref<SceneObject>(&boat->object())});
        break;
    case 6:
        addStanding(out, m.EnemyCharecters);
        for (const Ref<SceneObject>* tank : {&m.M6enemyTank1, &m.M6enemyTank2, &m.M6enemyTank3})
            if (standing<units::Tank2Manager>(*tank))
                addStanding(out, {*tank});
        break;
    // The list mixes two kinds of unit, and one living component of either kind is enough. A unit
    // with neither gets no mark.
    case 8:
        for (const Ref<SceneObject>& unit : m.M8EnemyUnits)
            if (standing<units::M8BarrelsManager>(unit) || standing<units::M8TruckManager>(unit))
                addStanding(out, {unit});
        break;
    default:
        addStanding(out, m.EnemyCharecters);
        break;
    }
    return out;
}

namespace {

// How far out from `from` along the unit d the ray enters the box lo..hi; infinity when it misses it.
float entering(glm::vec2 from, glm::vec2 d, glm::vec2 lo, glm::vec2 hi) {
    // Starting at 0 rules out boxes behind the start, whose `leave` is negative, and gives 0 when
    // the start is already inside.
    float enter = 0.0f, leave = INFINITY;
    for (int axis = 0; axis < 2; ++axis) {
        // Nearly parallel to this pair of sides: dividing would blow up, so the ray misses if it
        // starts outside them and otherwise this axis sets no limit.
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return INFINITY;
            continue;
        }
        const float a = (lo[axis] - from[axis]) / d[axis], b = (hi[axis] - from[axis]) / d[axis];
        // The ray is inside the box only while inside both axes' spans, hence the latest entry and
        // the earliest exit. From (960, 540) along (0.8, 0.6) into the box (1200, 750)..(1920,
        // 1080), x spans 300..1200 and y 350..900, so the result is 350.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave ? enter : INFINITY;
}

} // namespace

TargetMark placeTargetMark(const glm::vec3& screenPoint, glm::vec2 screen, const ArrowBounds& bounds) {
    const glm::vec2 p(screenPoint);
    TargetMark mark;
    // The depth test comes first because a point behind the camera can still project to pixels
    // within the screen.
    if (screenPoint.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y) {
        mark.onScreen = true;
        mark.position = p;
        return mark;
    }
    const glm::vec2 centre = screen * 0.5f;
    // Behind the camera the projection comes out mirrored through the centre.
    glm::vec2 d = screenPoint.z > 0.0f ? p - centre : centre - p;
    // Normalizing a vector of almost no length would give no usable direction.
    if (glm::length(d) < 1e-3f)
        d = {0.0f, -1.0f}; // straight behind: point down, the way the camera turns round most often
    d = glm::normalize(d);
    // Out from the centre to the first side of the inset rectangle, or of a top corner's controls
    // when the way there crosses them.
    const glm::vec4& in = bounds.insets;
    // On a screen smaller than its insets `hi` would fall below `lo`; the max keeps the range
    // valid for the clamp below.
    const glm::vec2 lo(in.x, in.y), hi = glm::max(lo, screen - glm::vec2(in.z, in.w));
    float t = INFINITY;
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(d[axis]) > 1e-6f)
            t = std::min(t, ((d[axis] > 0.0f ? hi[axis] : lo[axis]) - centre[axis]) / d[axis]);
    t = std::min(t, entering(centre, d, {0.0f, screen.y - bounds.topLeft.y}, {bounds.topLeft.x, screen.y}));
    t = std::min(t, entering(centre, d, screen - bounds.topRight, screen));
    // On a 1920x1080 screen with the header's default bounds at scale 1, the direction (0.8, 0.6)
    // reaches the right inset at 1112.5, the top one at 750 and the top right corner's box at 350.
    // The smallest wins, and the arrow sits at (1240, 750), on the underside of that box.
    mark.position = glm::clamp(centre + d * std::max(t, 0.0f), lo, hi);
    mark.direction = d;
    return mark;
}

void TargetMarkers::reflect(platform::TypeBuilder<TargetMarkers>& t) {
    t.field("ringTemplate", &TargetMarkers::ringTemplate)
        .field("arrowTemplate", &TargetMarkers::arrowTemplate)
        .field("ownRingTemplate", &TargetMarkers::ownRingTemplate)
        .field("ownArrowTemplate", &TargetMarkers::ownArrowTemplate)
        .field("lift", &TargetMarkers::lift)
        .field("edgeInsets", &TargetMarkers::edgeInsets)
        .field("topLeftClear", &TargetMarkers::topLeftClear)
        .field("topRightClear", &TargetMarkers::topRightClear);
}

// Only copies are ever shown, so the templates are switched off here. If no director is found,
// lateUpdate keeps everything hidden.
void TargetMarkers::start() {
    scm = Scene1Manager::find(object().scene());
    for (const Ref<SceneObject>& t : {ringTemplate, arrowTemplate, ownRingTemplate, ownArrowTemplate})
        if (t)
            t->setActive(false);
}

// The returned reference points into the vector, so a later call that grows the pool can
// invalidate it. A missing template leaves that half of the pair empty, which the other methods
// check for.
TargetMarkers::Marks& TargetMarkers::marksFor(Pool& pool, std::size_t index) {
    while (pool.marks.size() <= index) {
        Marks made;
        const Ref<SceneObject>& ring = pool.own ? ownRingTemplate : ringTemplate;
        const Ref<SceneObject>& arrow = pool.own ? ownArrowTemplate : arrowTemplate;
        for (auto [from, to] : {std::pair{&ring, &made.ring}, std::pair{&arrow, &made.arrow}})
            if (*from)
                *to = Ref<SceneObject>(&object().scene().instantiate(**from, &object().transform()));
        pool.marks.push_back(made);
    }
    return pool.marks[index];
}

void TargetMarkers::placeAt(SceneObject& mark, glm::vec2 screenPixels) {
    auto* rect = mark.getComponent<platform::UiRect>();
    if (!rect)
        return;
    // The marks hang from this rect's lower-left corner; its frame turns pixels into its own units.
    const platform::UiFrame frame = platform::uiFrameOf(object());
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = (screenPixels - frame.origin) / frame.scale - frame.min;
}

void TargetMarkers::hideFrom(Pool& pool, std::size_t first) {
    for (std::size_t i = first; i < pool.marks.size(); ++i)
        for (const Ref<SceneObject>& o : {pool.marks[i].ring, pool.marks[i].arrow})
            if (o && o->activeSelf())
                o->setActive(false);
}

int TargetMarkers::Pool::shown(bool rings) const {
    return static_cast<int>(std::count_if(marks.begin(), marks.end(), [&](const Marks& m) {
        const Ref<SceneObject>& o = rings ? m.ring : m.arrow;
        return o && o->activeSelf();
    }));
}

void TargetMarkers::mark(Pool& pool, const std::vector<Ref<SceneObject>>& objects,
                         const platform::Camera& camera) {
    const glm::vec2 screen(static_cast<float>(engine().screenWidth()),
                           static_cast<float>(engine().screenHeight()));
    // The bounds are in reference units while the projection is in pixels; at a scale of 0.5 the
    // bottom inset of 290 becomes 145 pixels.
    const float scale = platform::uiFrameOf(object()).scale.y;
    const ArrowBounds bounds{edgeInsets * scale, topLeftClear * scale, topRightClear * scale};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const glm::vec3 at =
            camera.worldToScreenPoint(objects[i]->transform().position() + glm::vec3(0, lift, 0));
        const TargetMark placed = placeTargetMark(at, screen, bounds);
        Marks& marks = marksFor(pool, i);
        const Ref<SceneObject>& shown = placed.onScreen ? marks.ring : marks.arrow;
        const Ref<SceneObject>& hidden = placed.onScreen ? marks.arrow : marks.ring;
        // A target that crosses the screen's edge changes from ring to arrow or back, and its
        // former mark must go.
        if (hidden && hidden->activeSelf())
            hidden->setActive(false);
        if (!shown)
            continue;
        placeAt(*shown, placed.position);
        const float turn = placed.onScreen
                               ? 0.0f
                               : std::atan2(placed.direction.y, placed.direction.x) - glm::half_pi<float>();
        // The arrow is drawn pointing up, so a quarter turn is taken off: a target to the right,
        // direction (1, 0), gives -90 degrees.
        shown->transform().setLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
        if (!shown->activeSelf())
            shown->setActive(true);
    }
    hideFrom(pool, objects.size());
}

void TargetMarkers::lateUpdate() {
    if (!engine().framesDrawn())
        return; // the marks are only seen
    const Ref<platform::Camera> camera = platform::Camera::main(engine());
    // Only in the player's turn: in cut-scenes and briefings the marks would be clutter.
    if (!scm || !inPlayerTurn(scm->gameStatus) || !camera) {
        // Without this the marks of the last frame would stay on screen.
        hideFrom(targets_, 0);
        hideFrom(own_, 0);
        return;
    }
    mark(targets_, missionTargets(*scm), *camera);
    std::vector<Ref<SceneObject>> own;
    if (scm->gameStatus == GameStatus::PLAYER_CHOOSING_PLANE_Continue)
        addStanding(own, scm->PlayerCharecters);
    // Called with an empty list too, which hides the own planes' marks once the choice is over.
    mark(own_, own, *camera);
}

} // namespace battle
