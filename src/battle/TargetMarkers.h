#pragma once
// Marks what the player has to destroy: a ring over each target that is on screen and, for one that
// is not, an arrow on the screen's edge pointing the way to it. The targets are the units the
// mission is won by. While the player is to pick a plane, the own planes get marks of their own
// colour too. It only looks: the marks take no pointer and no game rule reads them.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {
class Camera;
}

namespace battle {

class Scene1Manager;

// The units the current mission is won by that are still standing (none once it is won).
std::vector<platform::Ref<platform::SceneObject>> missionTargets(Scene1Manager& m);

// Where a target's mark goes on a screen of the given size, in pixels with the origin bottom-left.
struct TargetMark {
    bool onScreen = false; // a ring at `position`; else an arrow at `position` pointing along `direction`
    glm::vec2 position{0.0f};
    glm::vec2 direction{0.0f, 1.0f}; // unit length, from the screen's centre towards the target
};
// Where arrows may sit, in pixels: inside the screen by `insets` (left, bottom, right, top), and
// below the top corners' controls: `topLeft` and `topRight` are each corner's width along the top
// edge and the depth it keeps free from the top.
struct ArrowBounds {
    glm::vec4 insets{0.0f};
    glm::vec2 topLeft{0.0f};
    glm::vec2 topRight{0.0f};
};
// `screenPoint` is the target as the camera projects it (x, y in pixels, z its depth: negative
// behind the camera).
TargetMark placeTargetMark(const glm::vec3& screenPoint, glm::vec2 screen, const ArrowBounds& bounds);

class TargetMarkers : public platform::Component {
public:
    static constexpr const char* typeName = "TargetMarkers";
    static void reflect(platform::TypeBuilder<TargetMarkers>& t);

    // Inactive templates under this object, copied once per target. The arrow points up (+y).
    platform::Ref<platform::SceneObject> ringTemplate;
    platform::Ref<platform::SceneObject> arrowTemplate;
    platform::Ref<platform::SceneObject> ownRingTemplate; // the player's planes, to be picked
    platform::Ref<platform::SceneObject> ownArrowTemplate;
    float lift = 4.0f; // m above the target's pivot, so the ring sits on the unit, not its wheels
    // Reference pixels between an arrow's centre and the screen's left, bottom, right and top edges
    // (clear of the bottom bar and the hint above it), and the top corners the arrows keep out of
    // (the menu and shop icons, the ammunition rows and their buttons): width, depth.
    glm::vec4 edgeInsets{70.0f, 290.0f, 70.0f, 90.0f};
    glm::vec2 topLeftClear{290.0f, 180.0f};
    glm::vec2 topRightClear{720.0f, 330.0f};

    platform::Ref<Scene1Manager> scm; // the director, found at start

    void start() override;
    // After the cameras have moved: the marks follow what is drawn.
    void lateUpdate() override;

    // The marks shown now (for tests): on the targets, and on the own planes.
    int ringsShown() const { return targets_.shown(true); }
    int arrowsShown() const { return targets_.shown(false); }
    int ownMarksShown() const { return own_.shown(true) + own_.shown(false); }

private:
    struct Marks {
        platform::Ref<platform::SceneObject> ring, arrow;
    };
    // One kind of mark: copies of its two templates, one pair per marked object, reused.
    struct Pool {
        bool own = false; // the own planes' marks, else the targets'
        std::vector<Marks> marks;
        int shown(bool rings) const;
    };
    // Marks the objects through the camera and hides the pool's other marks.
    void mark(Pool& pool, const std::vector<platform::Ref<platform::SceneObject>>& objects,
              const platform::Camera& camera);
    Marks& marksFor(Pool& pool, std::size_t index);
    void placeAt(platform::SceneObject& mark, glm::vec2 screenPixels);
    static void hideFrom(Pool& pool, std::size_t first);

    Pool targets_{false, {}};
    Pool own_{true, {}};
};

} // namespace battle
