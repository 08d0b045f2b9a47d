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

template <class T> bool standing(const Ref<SceneObject>& unit) {
    const T* c = unit ? unit->getComponent<T>() : nullptr;
    return c && !c->isDead;
}

void addStanding(std::vector<Ref<SceneObject>>& out, const std::vector<Ref<SceneObject>>& units) {
    for (const Ref<SceneObject>& unit : units)
        if (unit && unit->activeInHierarchy())
            out.push_back(unit);
}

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

TargetMark placeTargetMark(const glm::vec3& screenPoint, glm::vec2 screen, float margin) {
    const glm::vec2 p(screenPoint);
    TargetMark mark;
    if (screenPoint.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y) {
        mark.onScreen = true;
        mark.position = p;
        return mark;
    }
    const glm::vec2 centre = screen * 0.5f;
    // Behind the camera the projection comes out mirrored through the centre.
    glm::vec2 d = screenPoint.z > 0.0f ? p - centre : centre - p;
    if (glm::length(d) < 1e-3f)
        d = {0.0f, -1.0f}; // straight behind: point down, the way the camera turns round most often
    d = glm::normalize(d);
    const glm::vec2 reach = glm::max(centre - margin, glm::vec2(0.0f));
    const float tx = std::abs(d.x) > 1e-6f ? reach.x / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-6f ? reach.y / std::abs(d.y) : INFINITY;
    mark.position = centre + d * std::min(tx, ty);
    mark.direction = d;
    return mark;
}

void TargetMarkers::reflect(platform::TypeBuilder<TargetMarkers>& t) {
    t.field("ringTemplate", &TargetMarkers::ringTemplate)
        .field("arrowTemplate", &TargetMarkers::arrowTemplate)
        .field("lift", &TargetMarkers::lift)
        .field("edgeMargin", &TargetMarkers::edgeMargin);
}

void TargetMarkers::start() {
    scm = Scene1Manager::find(object().scene());
    for (const Ref<SceneObject>& t : {ringTemplate, arrowTemplate})
        if (t)
            t->setActive(false);
}

bool TargetMarkers::showingNow() const {
    return scm && inPlayerTurn(scm->gameStatus);
}

TargetMarkers::Marks& TargetMarkers::marksFor(std::size_t index) {
    while (marks_.size() <= index) {
        Marks made;
        for (auto [from, to] : {std::pair{&ringTemplate, &made.ring}, std::pair{&arrowTemplate, &made.arrow}})
            if (*from)
                *to = Ref<SceneObject>(&object().scene().instantiate(**from, &object().transform()));
        marks_.push_back(made);
    }
    return marks_[index];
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

void TargetMarkers::hideFrom(std::size_t first) {
    for (std::size_t i = first; i < marks_.size(); ++i)
        for (const Ref<SceneObject>& o : {marks_[i].ring, marks_[i].arrow})
            if (o && o->activeSelf())
                o->setActive(false);
}

void TargetMarkers::lateUpdate() {
    const Ref<platform::Camera> camera = platform::Camera::main(engine());
    if (!showingNow() || !camera) {
        hideFrom(0);
        return;
    }
    const std::vector<Ref<SceneObject>> targets = missionTargets(*scm);
    const glm::vec2 screen(static_cast<float>(engine().screenWidth()),
                           static_cast<float>(engine().screenHeight()));
    const float margin = edgeMargin * platform::uiFrameOf(object()).scale.y;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const glm::vec3 at =
            camera->worldToScreenPoint(targets[i]->transform().position() + glm::vec3(0, lift, 0));
        const TargetMark mark = placeTargetMark(at, screen, margin);
        Marks& marks = marksFor(i);
        const Ref<SceneObject>& shown = mark.onScreen ? marks.ring : marks.arrow;
        const Ref<SceneObject>& hidden = mark.onScreen ? marks.arrow : marks.ring;
        if (hidden && hidden->activeSelf())
            hidden->setActive(false);
        if (!shown)
            continue;
        placeAt(*shown, mark.position);
        const float turn =
            mark.onScreen ? 0.0f : std::atan2(mark.direction.y, mark.direction.x) - glm::half_pi<float>();
        shown->transform().setLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
        if (!shown->activeSelf())
            shown->setActive(true);
    }
    hideFrom(targets.size());
}

int TargetMarkers::ringsShown() const {
    return static_cast<int>(std::count_if(marks_.begin(), marks_.end(),
                                          [](const Marks& m) { return m.ring && m.ring->activeSelf(); }));
}

int TargetMarkers::arrowsShown() const {
    return static_cast<int>(std::count_if(marks_.begin(), marks_.end(),
                                          [](const Marks& m) { return m.arrow && m.arrow->activeSelf(); }));
}

} // namespace battle
