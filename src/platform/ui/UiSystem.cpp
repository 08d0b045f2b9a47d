/*
 * Finds what lies under a pointer, delivers presses, drags, releases and mouse hover to it, and
 * lists the graphics to draw. hitTest and visibleElementsInDrawOrder walk the same canvases in
 * opposite orders, so what is drawn last is hit first. handlerAt climbs from the hit to a handler,
 * route keeps that handler in presses_ from press to release, and processPointer routes each
 * pointer before it updates the hover. Handlers are held as Ref and checked again before each
 * call, as they may be disabled or destroyed in between.
 */
#include "platform/ui/UiSystem.h"

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiPointerHandler.h"

#include <algorithm>

namespace platform {

namespace {

bool takesPointer(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()))
            if (g->raycastTarget && g->isActiveAndEnabled())
                return true;
    return false;
}

// Only the object's own active flag is read: the walks come down from the canvas and stop at an
// inactive parent, so the parents need no second look.
bool walkable(const SceneObject& o) {
    return o.activeSelf() && Scene::isLive(o) && uiGroupShows(o);
}

// Children first, last sibling first: the reverse of the draw order, so the first hit is on top.
const SceneObject* hitIn(const SceneObject& o, const UiFrame& frame, glm::vec2 p) {
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const SceneObject& child = (*it)->object();
        if (!walkable(child))
            continue;
        if (const SceneObject* hit = hitIn(child, uiChildFrame(child, frame), p))
            return hit;
    }
    // The object is tested after its children, and its rect does not limit them: a child that
    // sticks out of its parent can still be hit.
    return takesPointer(o) && frame.screenRect().contains(p) ? &o : nullptr;
}

// Adds an object's graphics before those of its children, so the children paint over it.
void collectDrawn(const SceneObject& o, const UiFrame& frame, int order, std::vector<UiDrawItem>& out) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()))
            if (g->isActiveAndEnabled())
                out.push_back({Ref<Graphic>(g), frame.screenRect(), order});
    for (const Transform* t : o.transform().children()) {
        const SceneObject& child = t->object();
        if (walkable(child))
            collectDrawn(child, uiChildFrame(child, frame), order, out);
    }
}

UiPointerHandler* handlerOf(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<UiPointerHandler*>(c) : nullptr;
}

} // namespace

UiSystem::~UiSystem() = default;

void UiSystem::addCanvas(Canvas& canvas) {
    // Dead references are dropped first; a canvas already listed keeps its place, so adding it
    // twice changes nothing.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == &canvas; });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : canvases_)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    // Stable, so equal orders keep the enabling order: canvases with orders 0, 5, 0 come out as
    // first, third, second.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Ref<SceneObject> UiSystem::hitTest(glm::vec2 screenPosition) const {
    const std::vector<Canvas*> canvases = rootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (const SceneObject* hit = hitIn((*it)->object(), (*it)->frame(), screenPosition))
            return Ref<SceneObject>(hit);
    return {};
}

std::vector<UiDrawItem> UiSystem::visibleElementsInDrawOrder() const {
    std::vector<UiDrawItem> out;
    for (const Canvas* c : rootCanvases())
        collectDrawn(c->object(), c->frame(), c->sortingOrder, out);
    return out;
}

Ref<Component> UiSystem::handlerAt(glm::vec2 screenPosition) const {
    const Ref<SceneObject> hit = hitTest(screenPosition);
    // The climb lets a press on a child image reach the button above it. A disabled handler is
    // passed over and the climb goes on to its parents.
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->object().components())
            if (c->isActiveAndEnabled() && dynamic_cast<UiPointerHandler*>(c.get()))
                return Ref<Component>(c.get());
        if (const Canvas* canvas = t->object().getComponent<Canvas>(); canvas && canvas->isRootCanvas())
            break; // presses do not leave the canvas
    }
    return {};
}

Ref<SceneObject> UiSystem::pressedElement(int pointerId) const {
    const auto it = pressedOn_.find(pointerId);
    return it == pressedOn_.end() ? Ref<SceneObject>() : it->second;
}

void UiSystem::route(const Touch& pointer) {
    auto it = presses_.find(pointer.fingerId);
    PointerEvent e;
    e.pointerId = pointer.fingerId;
    e.position = pointer.position;
    e.delta = pointer.deltaPosition;
    switch (pointer.phase) {
    case TouchPhase::Began: {
        if (it != presses_.end()) {
            // Its release never came: the old press ends without a click.
            e.pressPosition = it->second.pressPosition;
            if (UiPointerHandler* h = handlerOf(it->second.handler))
                h->onPointerUp(e, false);
            presses_.erase(it);
        }
        // Recorded even when no handler takes the press, so pressedElement also reports plain
        // panels; a press on no UI overwrites it with an empty reference.
        pressedOn_[pointer.fingerId] = hitTest(pointer.position);
        Ref<Component> handler = handlerAt(pointer.position);
        if (UiPointerHandler* h = handlerOf(handler)) {
            presses_[pointer.fingerId] = {handler, pointer.position};
            e.pressPosition = pointer.position;
            h->onPointerDown(e);
        }
        break;
    }
    case TouchPhase::Moved:
        if (it != presses_.end()) {
            e.pressPosition = it->second.pressPosition;
            // A disabled handler misses the drags, but the press stays, so they resume if it is
            // enabled again before the release.
            if (UiPointerHandler* h = handlerOf(it->second.handler))
                h->onPointerDrag(e);
        }
        break;
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (it != presses_.end()) {
            // Copied out, because the erase below destroys the entry.
            const Press press = it->second;
            presses_.erase(it);
            e.pressPosition = press.pressPosition;
            // Decided before onPointerUp runs, as the handler may change the scene. Handlers are
            // compared, not elements, so letting go over another child of the same button is still
            // a click.
            const bool over =
                pointer.phase == TouchPhase::Ended && handlerAt(pointer.position) == press.handler;
            if (UiPointerHandler* h = handlerOf(press.handler))
                h->onPointerUp(e, over);
        }
        break;
    }
}

void UiSystem::processPointer() {
    Input& input = engine_.input();
    input.beginFrame();
    std::vector<Touch> pointers = input.touches(); // a copy: handlers may change what the scene holds
    if (!input.mouseAsTouch())
        if (auto mouse = input.mousePointer())
            pointers.push_back(*mouse);
    for (const Touch& p : pointers)
        route(p);
    trackHover();
}

void UiSystem::trackHover() {
    const Input& input = engine_.input();
    // Without a mouse this is empty, so the handler hovered last still gets its exit.
    const Ref<Component> now = input.mousePresent() ? handlerAt(input.mousePosition()) : Ref<Component>();
    if (now == hovered_)
        return;
    if (UiPointerHandler* h = handlerOf(hovered_))
        h->onPointerExit();
    hovered_ = now;
    if (UiPointerHandler* h = handlerOf(hovered_))
        h->onPointerEnter();
}

} // namespace platform
