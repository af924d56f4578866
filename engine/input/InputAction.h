#pragma once
// One input action of an action map: its bindings turn control values into one value, and its
// phase moves Waiting -> Started -> Performed -> (Canceled) -> Waiting as the controls change.
//   Button:      started and performed when pressed past 0.5, canceled on release.
//   Value:       started when it leaves zero, performed on every change, canceled back at zero.
//   PassThrough: performed on every change, never started or canceled.
// Disabling a pressed action cancels it. Updated once per frame by the InputSystem; main thread.

#include "engine/core/Event.h"
#include "engine/input/InputState.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{

enum class InputActionType
{
    Value,
    Button,
    PassThrough,
};

enum class InputActionPhase
{
    Disabled,
    Waiting,
    Started,
    Performed,
    Canceled,
};

class InputAction;

struct InputActionContext
{
    InputAction* Action = nullptr;
    InputActionPhase Phase = InputActionPhase::Waiting;
    float ReadFloat() const;
    Vector2 ReadVector2() const;
};

// A plain binding (Path) or a composite ("2DVector", "1DAxis", "OneModifier",
// "ButtonWithOneModifier") whose parts name their control paths.
struct InputBinding
{
    std::string Path;
    std::string Composite;
    std::map<std::string, std::string> Parts; // part name, lower case -> control path
};

class InputAction
{
public:
    InputAction(std::string name, InputActionType type, bool vectorValue);

    const std::string& Name() const { return _name; }
    InputActionType Type() const { return _type; }
    InputActionPhase Phase() const { return _phase; }
    const std::vector<InputBinding>& Bindings() const { return _bindings; }
    void AddBinding(InputBinding binding) { _bindings.push_back(std::move(binding)); }

    void Enable();
    void Disable();
    bool Enabled() const { return _phase != InputActionPhase::Disabled; }

    // Scalar actions read their value; vector actions read their length.
    float ReadFloat() const;
    Vector2 ReadVector2() const { return _value; }
    bool IsPressed() const { return _pressed; }
    // Both hold for a press released within the same frame.
    bool WasPressedThisFrame() const { return _pressedFrame == _frame; }
    bool WasReleasedThisFrame() const { return _releasedFrame == _frame; }

    Event<const InputActionContext&> Started;
    Event<const InputActionContext&> Performed;
    Event<const InputActionContext&> Canceled;

    // Reads the controls and raises the phase callbacks. Called by the InputSystem, several times in a
    // frame when controls went down and up within it.
    void Update(const InputState& state, int64_t frame);

private:
    Vector2 Evaluate(const InputState& state) const;
    void SetPressed(bool pressed, int64_t frame);
    void Raise(Event<const InputActionContext&>& event, InputActionPhase phase);

    std::string _name;
    InputActionType _type;
    bool _vectorValue;
    std::vector<InputBinding> _bindings;
    InputActionPhase _phase = InputActionPhase::Disabled;
    Vector2 _value{0.0f};
    bool _pressed = false;
    int64_t _frame = 0;
    int64_t _pressedFrame = -1;
    int64_t _releasedFrame = -1;
};

} // namespace Engine
