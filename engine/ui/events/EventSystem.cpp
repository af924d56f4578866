/*
 * Turns the input state of a frame into calls on the handler interfaces of UI objects. Process
 * replays the recorded edges, then releases pointers that vanished, then samples the present ones,
 * and delivers keyboard input last. Both edges and samples go through ProcessPointer, which
 * ray-casts, compares with the pointer's stored PointerEventData and calls the enter/exit, press,
 * drag and release steps in that order. That stored data carries a gesture from frame to frame, so
 * each step depends on what the earlier ones left in it.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/events/ISelectHandler.h"
#include "engine/ui/events/ITextInputHandler.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace Engine
{

namespace
{
// The handlers of type I on one object that may take events now.
template <typename I> std::vector<I*> HandlersOn(GameObject& object)
{
    // Gathered into a list before anything is called, so a handler that adds a component does not
    // disturb the loop in Execute.
    std::vector<I*> handlers;
    if (!object.ActiveInHierarchy() || object.IsPendingDestroy())
        return handlers;
    for (const auto& component : object.Components())
    {
        auto* handler = dynamic_cast<I*>(component.get());
        if (handler == nullptr || component->IsPendingDestroy())
            continue;
        // A component that is not a Behaviour has no enabled flag and counts as enabled.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour != nullptr && !behaviour->IsEnabled())
            continue;
        handlers.push_back(handler);
    }
    return handlers;
}

template <typename I> bool CanHandle(GameObject& object)
{
    return !HandlersOn<I>(object).empty();
}

// Calls every handler of type I on the object; true when there was one.
template <typename I, typename F> bool Execute(GameObject* object, PointerEventData& data, F&& call)
{
    if (object == nullptr)
        return false;
    auto handlers = HandlersOn<I>(*object);
    for (I* handler : handlers)
    {
        data.Reset();
        call(*handler, data);
    }
    return !handlers.empty();
}

// The first object from `object` up its parents with a handler of type I.
template <typename I> GameObject* GetEventHandler(GameObject* object)
{
    // Objects that are inactive or pending destruction fail CanHandle, and the search goes on with
    // their parent.
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->GetParent())
        if (CanHandle<I>(t->GetGameObject()))
            return &t->GetGameObject();
    return nullptr;
}

// Only the nearest object with a handler receives the event; it does not travel further up. The
// result is that object, or null when no one took it.
template <typename I, typename F> GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data, F&& call)
{
    GameObject* handler = GetEventHandler<I>(object);
    Execute<I>(handler, data, call);
    return handler;
}

// An object counts as its own ancestor, so moving from a child to its parent makes the parent the
// common object in HandleEnterExit.
bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        if (&t->GetGameObject() == &ancestor)
            return true;
    return false;
}

// Compared with the names of keyboard edges; other keys do not reach OnEditKey.
const char* const kEditKeys[] = {"backspace", "enter", "escape"};
} // namespace

EventSystem::EventSystem(Runtime& runtime, UiSystem& ui) : _runtime(runtime), _ui(ui)
{
    // After the input system has read the devices (it runs at -100).
    _step = runtime.Loop().AddStep(
        FrameStage::Input, 0, [this] { Process(); }, "Ui.EventSystem");
}

EventSystem::~EventSystem()
{
    // The step calls Process through a captured this, so it must not outlive the object.
    _runtime.Loop().RemoveStep(_step);
}

void EventSystem::SetEnabled(bool enabled)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (enabled == _enabled)
        return;
    // The flag changes only after the releases, so handlers called from here still see IsEnabled()
    // as true.
    if (!enabled)
        ReleaseAll();
    _enabled = enabled;
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    results.clear();
    // This list runs from the lowest canvas to the highest, so it is walked backwards below.
    std::vector<Canvas*> canvases = _ui.RootCanvases();
    // Topmost canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (GraphicRaycaster* raycaster : (*it)->GetGameObject().GetComponents<GraphicRaycaster>())
            if (raycaster->IsEnabled())
                raycaster->Raycast(screenPoint, results);
    // Must be stable: hits with equal sorting order keep the order in which they were collected.
    // Orders 0, 5, 0 become 5, 0, 0, with the two zeros not swapped.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b)
                     {
                         if (a.SortingOrder != b.SortingOrder)
                             return a.SortingOrder > b.SortingOrder;
                         return false;
                     });
}

bool EventSystem::IsScreenPointOverUI(const Vector2& screenPoint)
{
    // Overwrites the shared _results. ProcessPointer copies its front hit before raising events,
    // so a handler may ask this question in the middle of a pass.
    RaycastAll(screenPoint, _results);
    return !_results.empty();
}

bool EventSystem::IsPointerOverUI(int pointerId)
{
    // The live input position wins over the stored one, which may still be from the previous frame
    // when gameplay asks.
    if (auto* input = _runtime.GetSubsystem<InputSystem>())
    {
        const InputState& state = input->State();
        if (pointerId == PointerEventData::MousePointerId)
            return IsScreenPointOverUI(state.MousePosition);
        for (const TouchPoint& touch : state.Touches)
            if (static_cast<int>(touch.FingerId) == pointerId)
                return IsScreenPointOverUI(touch.Position);
    }
    // A pointer that just lifted: its last place.
    if (const PointerEventData* data = GetPointer(pointerId))
        return IsScreenPointOverUI(data->Position);
    return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const
{
    auto it = _pointers.find(pointerId);
    // Points into the map, so it is good only until the pointer is erased; for a finger that
    // happens when it lifts.
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (object == _selected.Get())
        return;
    PointerEventData data;
    GameObject* previous = _selected.Get();
    // Set before either callback, so OnDeselect already sees the new object as the current
    // selection.
    _selected = object;
    Execute<IDeselectHandler>(previous, data, [](IDeselectHandler& h, PointerEventData& d) { h.OnDeselect(d); });
    Execute<ISelectHandler>(object, data, [](ISelectHandler& h, PointerEventData& d) { h.OnSelect(d); });
}

void EventSystem::InjectTextInput(std::string_view utf8)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Pieces add up until the next Process, which delivers them as one string.
    _pendingText.append(utf8);
}

void EventSystem::ProcessSdlEvent(const void* sdlEvent)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_TEXTINPUT)
        InjectTextInput(e.text.text);
}

void EventSystem::Process()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!_enabled)
    {
        // Text typed while disabled is dropped, or it would all arrive at once after enabling.
        _pendingText.clear();
        return;
    }
    std::vector<PointerSample> samples;
    auto* input = _runtime.GetSubsystem<InputSystem>();
    if (input != nullptr)
    {
        const InputState& state = input->State();
        // A handler may switch the event system off, which releases everything.
        for (size_t i = 0; i < state.Edges.size() && _enabled; ++i)
            ProcessEdge(state.Edges[i]);
        // Sampling after a switch-off would create anew the pointers that ReleaseAll has just
        // removed.
        if (!_enabled)
            return;
        // Until the mouse moves, presses or leaves the origin it is not a pointer; otherwise an
        // unused mouse would hover over whatever lies at (0, 0). Once set, this stays set.
        _mouseSeen = _mouseSeen || state.MouseDelta != Vector2(0.0f) || state.MouseButtons[0] ||
                     state.MousePosition != Vector2(0.0f);
        if (_mouseSeen)
            samples.push_back({PointerEventData::MousePointerId, state.MousePosition, state.MouseButtons[0]});
        // A touch still listed is a finger on the screen, hence always pressed.
        for (const TouchPoint& touch : state.Touches)
            samples.push_back({static_cast<int>(touch.FingerId), touch.Position, true});
    }
    // Pointers gone without a release among the edges: released where they were last seen.
    for (auto it = _pointers.begin(); it != _pointers.end();)
    {
        bool present =
            std::any_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.Id == it->first; });
        if (!present)
        {
            PointerEventData& data = it->second;
            // Passing the stored position makes Delta zero. If the pointer was pressed, this
            // raises the up, and also the click when it is still over the pressed object.
            ProcessPointer(data, data.Position, false);
            // Needed for a pointer that was not pressed, or for the mouse, as ProcessPointer
            // clears the hover only for a lifting finger.
            HandleEnterExit(data, nullptr);
            it = _pointers.erase(it);
        }
        else
            ++it;
    }
    for (const PointerSample& sample : samples)
    {
        auto [it, inserted] = _pointers.try_emplace(sample.Id);
        PointerEventData& data = it->second;
        // Starting at the sampled position gives a new pointer a Delta of zero instead of a jump
        // from the default position.
        if (inserted)
        {
            data.PointerId = sample.Id;
            data.Position = sample.Position;
        }
        // A press already replayed from the edges has set IsPressed, so it is not raised twice.
        // Down at (10, 10) and a sample at (30, 10) give one press, then a Delta of (20, 0).
        ProcessPointer(data, sample.Position, sample.Pressed);
        if (sample.Id == PointerEventData::MousePointerId && input != nullptr &&
            input->State().MouseScroll != Vector2(0.0f))
        {
            // Comes after ProcessPointer, so the scroll goes to what is under the mouse now.
            data.ScrollDelta = input->State().MouseScroll;
            ExecuteHierarchy<IScrollHandler>(data.PointerCurrentRaycast.Object.Get(), data,
                                             [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
        }
    }
    // Runs last so that text goes to an object selected by a press in this same frame.
    ProcessKeyboard();
}

void EventSystem::ProcessEdge(const InputEdge& edge)
{
    const bool mouse = edge.Source == InputEdge::Device::Mouse;
    // Mouse button 0 and touches drive pointers; other buttons and keyboard edges are ignored
    // here.
    if (!(mouse && edge.Id == 0) && edge.Source != InputEdge::Device::Touch)
        return;
    const int id = mouse ? PointerEventData::MousePointerId : static_cast<int>(edge.Id);
    auto it = _pointers.find(id);
    if (it == _pointers.end())
    {
        // A finger lifting that never went down here (it did while this system was off) is nobody.
        if (!mouse && !edge.Down)
            return;
        it = _pointers.try_emplace(id).first;
        it->second.PointerId = id;
        it->second.Position = edge.Position;
    }
    // Without this, Process could leave the mouse out of the samples and drop its new pointer
    // within the same frame.
    _mouseSeen = _mouseSeen || mouse;
    ProcessPointer(it->second, edge.Position, edge.Down);
    // The mouse keeps its entry because it goes on hovering. A finger id that comes back later
    // starts with fresh data.
    if (!mouse && !edge.Down)
        _pointers.erase(id);
}

void EventSystem::ProcessPointer(PointerEventData& data, const Vector2& position, bool pressed)
{
    // Must precede the next line, which overwrites the old position.
    data.Delta = position - data.Position;
    data.Position = position;
    RaycastAll(position, _results);
    // A copy, as handlers may ray-cast again and refill _results.
    data.PointerCurrentRaycast = _results.empty() ? RaycastResult{} : _results.front();
    data.PointerCurrentRaycast.ScreenPosition = position;
    GameObject* current = data.PointerCurrentRaycast.Object.Get();

    const bool pressedNow = pressed && !data.IsPressed;
    const bool releasedNow = !pressed && data.IsPressed;
    // Enter comes before down, so a finger that lands on an object enters it first.
    HandleEnterExit(data, current);
    if (pressedNow)
        HandlePress(data, current);
    // Also runs in the pass of the press, so a drag that needs no threshold can begin at once. It
    // does not run on release: movement that arrives with the release raises no OnDrag.
    if (pressed)
        HandleDrag(data);
    if (releasedNow)
    {
        HandleRelease(data, current);
        // A lifted finger is over nothing any more.
        if (data.PointerId != PointerEventData::MousePointerId)
            HandleEnterExit(data, nullptr);
    }
    // Written last: handlers called during this pass still read the state from before it, so
    // IsPressed is false inside OnPointerDown.
    data.IsPressed = pressed;
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter)
{
    auto exit = [&](GameObject* object)
    {
        Execute<IPointerExitHandler>(object, data,
                                     [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    };
    // With the entered object gone there is no parent chain to climb, so the recorded Hovered list
    // tells whom to exit. It is in entering order and walked backwards, innermost first; refs that
    // became null are skipped by Execute.
    if (newEnter == nullptr || !data.PointerEnter)
    {
        std::vector<Ref<GameObject>> hovered = std::move(data.Hovered);
        data.Hovered.clear();
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            exit(it->Get());
        data.PointerEnter = nullptr;
        if (newEnter == nullptr)
            return;
    }
    if (data.PointerEnter.Get() == newEnter)
        return;

    // Exit the old chain up to the first object the new one shares, then enter the new chain.
    GameObject* old = data.PointerEnter.Get();
    // Moving from Panel/A/Icon to Panel/B finds Panel: Icon and A exit, B enters, and Panel hears
    // nothing. It stays null when the two share no ancestor, and then both chains run up to their
    // roots.
    GameObject* common = nullptr;
    for (Transform* t = old != nullptr ? &old->GetTransform() : nullptr; t != nullptr && common == nullptr;
         t = t->GetParent())
        if (IsAncestorOrSelf(t->GetGameObject(), *newEnter))
            common = &t->GetGameObject();
    for (Transform* t = old != nullptr ? &old->GetTransform() : nullptr; t != nullptr && &t->GetGameObject() != common;
         t = t->GetParent())
    {
        GameObject* object = &t->GetGameObject();
        exit(object);
        std::erase_if(data.Hovered, [&](const Ref<GameObject>& r) { return r.Get() == object || !r; });
    }
    data.PointerEnter = newEnter;
    std::vector<GameObject*> entering;
    // Climbing yields the innermost object first, so the chain is collected and then replayed in
    // reverse.
    for (Transform* t = &newEnter->GetTransform(); t != nullptr && &t->GetGameObject() != common; t = t->GetParent())
        entering.push_back(&t->GetGameObject());
    // Outermost first, so parents hear of the pointer before their children.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
    {
        data.Hovered.emplace_back(*it);
        Execute<IPointerEnterHandler>(*it, data,
                                      [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
    }
}

void EventSystem::HandlePress(PointerEventData& data, GameObject* current)
{
    data.EligibleForClick = true;
    // The way to the place of the press is not part of a drag.
    data.Delta = Vector2(0.0f);
    data.Dragging = false;
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PointerPressRaycast = data.PointerCurrentRaycast;

    // Selection follows presses: pressing elsewhere ends an input field's editing.
    GameObject* selectable = GetEventHandler<ISelectHandler>(current);
    // A press on something with no select handler up its chain passes null and so clears the
    // selection.
    if (selectable != _selected.Get())
        SetSelectedGameObject(selectable);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        current, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // With no down handler, the click handler takes the press, so that HandleRelease can match it.
    if (pressed == nullptr)
        pressed = GetEventHandler<IPointerClickHandler>(current);
    data.PointerPress = pressed;
    data.RawPointerPress = current;
    // Searched separately from the press, so the two may be different objects, such as a button
    // and the list around it.
    data.PointerDrag = GetEventHandler<IDragHandler>(current);
    // The handler gets the data by reference and may clear UseDragThreshold, which lets the drag
    // begin without the minimum distance.
    Execute<IInitializePotentialDragHandler>(data.PointerDrag.Get(), data,
                                             [](IInitializePotentialDragHandler& h, PointerEventData& d)
                                             { h.OnInitializePotentialDrag(d); });
}

void EventSystem::HandleDrag(PointerEventData& data)
{
    GameObject* drag = data.PointerDrag.Get();
    if (drag == nullptr)
        return;
    if (!data.Dragging)
    {
        // Measured from the press, not from the last frame, so slow movement adds up. With the
        // threshold at 10, a pointer 6 pixels away waits; at an offset of (6, 8) it is 10 away and
        // the drag begins.
        float moved = Magnitude(data.Position - data.PressPosition);
        if (data.UseDragThreshold && moved < _dragThreshold)
            return;
        Execute<IBeginDragHandler>(drag, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        data.Dragging = true;
        // A drag taken by another object (a scroll view around a button) ends the press.
        if (data.PointerPress.Get() != drag)
        {
            Execute<IPointerUpHandler>(data.PointerPress.Get(), data,
                                       [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            // With PointerPress cleared, the later release sends no second up and no click. When
            // the drag and press objects are the same, none of this happens and a release over it
            // can still click.
            data.EligibleForClick = false;
            data.PointerPress = nullptr;
            data.RawPointerPress = nullptr;
        }
    }
    // The pass that begins the drag also sends its first OnDrag, with that pass's Delta only. A
    // pointer held still sends none.
    if (data.Dragging && data.Delta != Vector2(0.0f))
        Execute<IDragHandler>(data.PointerDrag.Get(), data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::HandleRelease(PointerEventData& data, GameObject* current)
{
    GameObject* pressed = data.PointerPress.Get();
    Execute<IPointerUpHandler>(pressed, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The click goes out only if the object under the release resolves to the same handler as the
    // press. Pressing a button's label and releasing on its icon clicks the button; a null current
    // cannot click.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    if (pressed != nullptr && pressed == clickHandler && data.EligibleForClick)
        Execute<IPointerClickHandler>(pressed, data,
                                      [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    if (data.Dragging)
        Execute<IEndDragHandler>(data.PointerDrag.Get(), data,
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    // Cleared after the events, so the handlers above can still read the gesture's data.
    data.EligibleForClick = false;
    data.PointerPress = nullptr;
    data.RawPointerPress = nullptr;
    data.Dragging = false;
    data.PointerDrag = nullptr;
}

void EventSystem::ReleaseAll()
{
    for (auto& [id, data] : _pointers)
    {
        // Passing null as the current object gives up and end drag but no click.
        if (data.IsPressed)
            HandleRelease(data, nullptr);
        data.IsPressed = false;
        HandleEnterExit(data, nullptr);
    }
    _pointers.clear();
}

void EventSystem::ProcessKeyboard()
{
    // Taken even when nothing is selected, so old typing does not turn up in a field selected
    // later.
    std::string text = std::move(_pendingText);
    _pendingText.clear();
    auto* input = _runtime.GetSubsystem<InputSystem>();
    // Every press counts, also one released again within the frame.
    std::vector<std::string> keysDown;
    if (input != nullptr)
        for (const InputEdge& edge : input->State().Edges)
            if (edge.Source == InputEdge::Device::Keyboard && edge.Down &&
                std::any_of(std::begin(kEditKeys), std::end(kEditKeys),
                            [&](const char* key) { return edge.Name == key; }))
                keysDown.push_back(edge.Name);
    GameObject* selected = _selected.Get();
    if (selected == nullptr || (text.empty() && keysDown.empty()))
        return;
    // Text goes first as one string, then the keys in order: "ab" and enter within one frame give
    // OnTextInput("ab"), then OnEditKey("enter").
    for (ITextInputHandler* handler : HandlersOn<ITextInputHandler>(*selected))
    {
        if (!text.empty())
            handler->OnTextInput(text);
        for (const std::string& key : keysDown)
            handler->OnEditKey(key);
    }
}

} // namespace Engine
