#pragma once
// Routes pointers to UI objects. Each frame at the input stage it reads the mouse (pointer -1, once
// it has been used) and every touch finger (pointer = finger id) from the InputSystem, ray-casts
// the canvases that have a GraphicRaycaster (topmost first: sorting order, then draw order), and
// raises enter, exit, down, up, click, potential drag, begin drag, drag, end drag and scroll on the
// handlers of the hit element and its parents. It keeps the selected object (an input field takes
// keyboard text through it), and answers whether a pointer or screen point is over the UI, so
// gameplay can ignore touches the UI took. Owned by the UiSystem; main thread only.

#include "engine/core/Ref.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Runtime;
class UiSystem;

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

    // Typed text for the selected object; the window forwards its text-input events here.
    void InjectTextInput(std::string_view utf8);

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
    std::map<std::string, bool> _editKeys;
    std::vector<RaycastResult> _results;
    FrameStepHandle _step;
};

} // namespace Engine
