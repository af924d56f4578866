#pragma once
// Routes pointers (touch fingers by finger id, the mouse as -1) to UI objects and tells gameplay
// whether a pointer is over the UI. Owned by the UiSystem; runs at the input stage; main thread only.

#include "engine/core/Ref.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Vector.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/RaycastResult.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Runtime;
struct InputEdge;
class UiSystem;

// Each frame it reads the pointers from the InputSystem, ray-casts the canvases that have a
// GraphicRaycaster (sorting order, then draw order) and raises enter, exit, down, up, click, potential
// drag, begin drag, drag, end drag and scroll on the hit element and its parents. The frame's presses
// and releases come first, in order and where each happened, so a click within one frame still clicks;
// then the pointers where they are now. It keeps the selected object, which takes keyboard text (input fields).
class EventSystem
{
public:
    EventSystem(Runtime& runtime, UiSystem& ui);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    bool IsEnabled() const { return _enabled; }
    // A disabled event system raises nothing; pointers held at that moment are released.
    void SetEnabled(bool enabled);
    // Pixels a pressed pointer must move before a drag begins.
    float GetPixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Every hit under the point, topmost first.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    bool IsScreenPointOverUI(const Vector2& screenPoint);
    // Whether that pointer (a finger id, or -1 for the mouse) is over a UI element now.
    bool IsPointerOverUI(int pointerId);

    GameObject* GetCurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the previous object and selects this one (null: none).
    void SetSelectedGameObject(GameObject* object);

    // Typed text for the selected object (tests, and the SDL translation below).
    void InjectTextInput(std::string_view utf8);
    // Takes the window's text-input events (an SDL_Event*); other events are ignored.
    void ProcessSdlEvent(const void* sdlEvent);

    // One pass over all pointers; the frame loop runs it at the input stage.
    void Process();

    // The state of a pointer seen this session, or null.
    const PointerEventData* GetPointer(int pointerId) const;

private:
    struct PointerSample
    {
        int Id;
        Vector2 Position;
        bool Pressed;
    };

    void ProcessEdge(const InputEdge& edge);
    void ProcessPointer(PointerEventData& data, const Vector2& position, bool pressed);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void HandlePress(PointerEventData& data, GameObject* current);
    void HandleRelease(PointerEventData& data, GameObject* current);
    void HandleDrag(PointerEventData& data);
    void ReleaseAll();
    void ProcessKeyboard();

    Runtime& _runtime;
    UiSystem& _ui;
    bool _enabled = true;
    float _dragThreshold = 10.0f;
    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    bool _mouseSeen = false;
    std::string _pendingText;
    std::vector<RaycastResult> _results;
    FrameStepHandle _step;
};

} // namespace Engine
