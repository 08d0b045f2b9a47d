#pragma once
// The UI's input and draw order. Canvases register while enabled. Once a frame, at the start of the
// update phase, the pointers of the frame (touches, and the mouse when it is not finger 0) go to
// the UI: a press goes to the nearest pointer handler at or above the top-most element under it,
// that pointer's drags and release go to the same handler. Top-most: a later sibling is above an
// earlier one and its parent; a canvas with a higher sorting order is above one with a lower.
// Inactive objects, disabled graphics and graphics that are no raycast target take no pointer;
// a subtree its UiGroup hides is neither drawn nor hit.
// The handler the mouse cursor is over hears it come and go (the hover look of buttons).

#include "platform/Object.h"
#include "platform/ui/UiRect.h"

#include <glm/glm.hpp>
#include <map>
#include <vector>

namespace platform {

class Canvas;
class Component;
class Engine;
class Graphic;
class SceneObject;
struct Touch;

// One graphic to draw, in the order the host draws them.
struct UiDrawItem {
    Ref<Graphic> graphic; // an Image or a Text
    ScreenRect rect;      // where, screen pixels
    int canvasOrder = 0;  // sorting order of its canvas
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void processPointer(); // routes this frame's pointer events to the top-most element

    // The top-most element under a screen position that takes the pointer; empty when none.
    Ref<SceneObject> hitTest(glm::vec2 screenPosition) const;
    // The game ignores world taps that land on the UI.
    bool pointerOverUi(glm::vec2 screenPosition) const { return hitTest(screenPosition).alive(); }
    // The top-most element the pointer's latest press landed on, empty when it landed on no UI; kept
    // after the release until that pointer's next press. Game code that reads presses itself asks
    // it (a physics step may see a press only after the UI has acted on it), so a press on a panel
    // never also counts for a control beneath it. Ids as Input gives them (the mouse's own id, or
    // finger 0 when the mouse acts as a touch).
    Ref<SceneObject> pressedElement(int pointerId) const;
    // Every visible graphic, bottom first.
    std::vector<UiDrawItem> visibleElementsInDrawOrder() const;

    // ---- called by Canvas ----
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Press {
        Ref<Component> handler;        // got the press; gets the drags and the release
        glm::vec2 pressPosition{0.0f}; // screen pixels
    };

    // Enabled root canvases, bottom first (by sorting order, then by when they were enabled).
    std::vector<Canvas*> rootCanvases() const;
    // The pointer handler at or above the top-most element under the position.
    Ref<Component> handlerAt(glm::vec2 screenPosition) const;
    void route(const Touch& pointer);
    // Tells the handlers under the cursor when it comes and goes.
    void trackHover();

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;         // enabled canvases, in enabling order
    std::map<int, Press> presses_;              // by pointer id, while the pointer is down
    std::map<int, Ref<SceneObject>> pressedOn_; // by pointer id: where its latest press landed
    Ref<Component> hovered_;                    // the handler under the mouse cursor
};

} // namespace platform
