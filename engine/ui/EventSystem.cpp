/*
 * Turns the primary pointer's state into down, drag, up and click calls on interface components.
 * Process reads the input and runs BeginPress, Move and EndPress, which share one static State. A
 * press picks its handlers once, and later steps look them up again through Live, since a callback
 * may have disabled or destroyed them. Hit queries share one hit list, so each overwrites the hits
 * of the one before.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

struct State {
    bool pressing = false;
    bool pressOverUI = false;
    bool dragging = false;
    Vector2 pressPosition{0, 0};
    Vector2 lastPosition{0, 0};
    Ref<GameObject> pressed;
    Ref<Component> downHandler, clickHandler, dragHandler;
    std::vector<UiLayout::Hit> hits;
};
State& S() {
    static State state;
    return state;
}

// The first live component handling I on the object or above it.
template <class I> Component* FindHandler(GameObject* object) {
    // The nearest object wins; on one object, the earlier component does.
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return c.get();
    return nullptr;
}

template <class I> I* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    // Also null when the component lacks I: EndPress relies on this when it asks the down handler
    // for IPointerUpHandler.
    return c && c->isActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

GameObject* TopHit(Vector2 p) {
    State& s = S();
    UiLayout::Raycast(UiLayout::Current(), p, s.hits);
    return s.hits.empty() ? nullptr : s.hits.front().gameObject;
}

PointerEventData Data(Vector2 position, Vector2 delta) {
    const State& s = S();
    PointerEventData d;
    d.position = position;
    d.pressPosition = s.pressPosition;
    d.delta = delta;
    d.pressedObject = s.pressed;
    d.dragging = s.dragging;
    return d;
}

void BeginPress(Vector2 p) {
    State& s = S();
    GameObject* top = TopHit(p);
    s.pressing = true;
    s.pressOverUI = top != nullptr;
    s.dragging = false;
    s.pressPosition = s.lastPosition = p;
    s.pressed = top;
    // Each search climbs on its own, so the handlers can sit on different objects, such as a click
    // on a button and a drag on the list around it.
    s.downHandler = FindHandler<IPointerDownHandler>(top);
    s.clickHandler = FindHandler<IPointerClickHandler>(top);
    s.dragHandler = FindHandler<IDragHandler>(top);
    if (auto* h = Live<IPointerDownHandler>(s.downHandler))
        h->OnPointerDown(Data(p, {0, 0}));
}

void Move(Vector2 p) {
    State& s = S();
    const Vector2 delta = p - s.lastPosition;
    s.lastPosition = p;
    // Distance counts from the press point, so slow movement adds up: at a threshold of 10, steps
    // of 4 pixels start the drag on the third. Once started, it lasts until release, even if the
    // pointer comes back.
    if (!s.dragging && s.dragHandler && glm::length(p - s.pressPosition) >= EventSystem::pixelDragThreshold)
        s.dragging = true;
    if (s.dragging)
        if (auto* h = Live<IDragHandler>(s.dragHandler))
            h->OnDrag(Data(p, delta));
}

void EndPress(Vector2 p) {
    State& s = S();
    // Process moves only while the button is held, so movement that arrives with the release is
    // delivered here, before the up event.
    if (p != s.lastPosition)
        Move(p);
    // Taken before the state is cleared, so the up and click handlers still see whether this was a
    // drag.
    const PointerEventData data = Data(p, {0, 0});
    if (auto* h = Live<IPointerUpHandler>(s.downHandler))
        h->OnPointerUp(data);
    // Handlers are compared, not the objects hit, so releasing over another child of the same
    // button still clicks.
    Component* releasedOn = FindHandler<IPointerClickHandler>(TopHit(p));
    if (releasedOn && releasedOn == s.clickHandler.Get())
        if (auto* h = Live<IPointerClickHandler>(s.clickHandler))
            h->OnPointerClick(data);
    s.pressing = false;
    s.dragging = false;
    s.pressed = nullptr;
    s.downHandler = s.clickHandler = s.dragHandler = nullptr;
}

} // namespace

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    const UiDrawList& list = UiLayout::Current();
    std::vector<UiLayout::Hit>& hits = S().hits;
    UiLayout::Raycast(list, screenPoint, hits);
    for (const UiLayout::Hit& h : hits)
        results.push_back(
            {h.gameObject, h.graphic, list.elements[h.index].sortingOrder, h.index, screenPoint});
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) {
    std::vector<UiLayout::Hit>& hits = S().hits;
    UiLayout::Raycast(UiLayout::Current(), screenPoint, hits);
    return !hits.empty();
}

bool EventSystem::IsPointerOverUI() {
    return IsPointerOverUI(Vector2(Input::mousePosition()));
}

bool EventSystem::pressBeganOverUI() {
    return S().pressOverUI;
}

GameObject* EventSystem::pressedObject() {
    return S().pressing ? S().pressed.Get() : nullptr;
}

void EventSystem::Process() {
    State& s = S();
    const Vector2 p(Input::mousePosition());
    if (Input::GetMouseButtonDown(0))
        BeginPress(p);
    else if (s.pressing && Input::GetMouseButton(0) && p != s.lastPosition)
        Move(p);
    // Not an else branch: a press and release within one frame must still end the press.
    if (s.pressing && Input::GetMouseButtonUp(0))
        EndPress(p);
}

void EventSystem::Reset() {
    State& s = S();
    // Carries the list's storage over the reset, so later raycasts need not allocate it again.
    std::vector<UiLayout::Hit> keep = std::move(s.hits);
    s = State{};
    s.hits = std::move(keep);
    pixelDragThreshold = 10.0f;
}

} // namespace engine
