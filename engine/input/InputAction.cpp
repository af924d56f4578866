/*
 * Turns the control values held in an InputState into one value per action, and raises Started,
 * Performed and Canceled as that value changes. Update drives it: Evaluate picks a value from the
 * bindings, the action type decides which phase changes follow, SetPressed stamps frame numbers
 * and Raise calls the handlers. The stored value is shared state: an InputActionContext reads it
 * back through its action pointer. An action begins disabled, and Update raises nothing until
 * Enable has moved it to Waiting.
 */
#include "engine/input/InputAction.h"

namespace Engine
{

namespace
{
// The limit is inclusive: a trigger at exactly 0.5 is pressed, one at 0.49 is not. Composite
// modifiers use the same limit.
constexpr float kPressPoint = 0.5f;

// A part the binding does not list reads as 0, so a composite may leave parts out.
float Part(const InputState& state, const InputBinding& binding, const char* part)
{
    auto it = binding.Parts.find(part);
    float value = 0.0f;
    if (it != binding.Parts.end())
        state.ReadFloat(it->second, value);
    return value;
}

Vector2 PartVector(const InputState& state, const InputBinding& binding, const char* part)
{
    auto it = binding.Parts.find(part);
    Vector2 value{0.0f};
    if (it != binding.Parts.end())
        state.ReadVector2(it->second, value);
    return value;
}
} // namespace

float InputActionContext::ReadFloat() const
{
    return Action != nullptr ? Action->ReadFloat() : 0.0f;
}

Vector2 InputActionContext::ReadVector2() const
{
    return Action != nullptr ? Action->ReadVector2() : Vector2(0.0f);
}

InputAction::InputAction(std::string name, InputActionType type, bool vectorValue)
    : _name(std::move(name)), _type(type), _vectorValue(vectorValue)
{
}

float InputAction::ReadFloat() const
{
    // A scalar action keeps its number in x with its sign: a 1DAxis held to the negative side
    // reads -1, which the magnitude would turn into 1.
    return _vectorValue ? Magnitude(_value) : _value.x;
}

void InputAction::Enable()
{
    if (_phase == InputActionPhase::Disabled)
        _phase = InputActionPhase::Waiting;
}

void InputAction::Disable()
{
    if (_phase == InputActionPhase::Disabled)
        return;
    bool active = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    // Cleared before the callback, so a Canceled handler that reads the action gets zero.
    _value = Vector2(0.0f);
    _pressed = false;
    if (active && _type != InputActionType::PassThrough)
        Raise(Canceled, InputActionPhase::Canceled);
    _phase = InputActionPhase::Disabled;
}

Vector2 InputAction::Evaluate(const InputState& state) const
{
    // Of several bindings, the one actuated most wins.
    Vector2 best{0.0f};
    // Starting below zero lets the first binding win even when it rests at 0; the strict
    // comparison below then keeps the earlier binding on a tie.
    float bestMagnitude = -1.0f;
    for (const InputBinding& binding : _bindings)
    {
        Vector2 value{0.0f};
        if (binding.Composite.empty())
            state.ReadVector2(binding.Path, value);
        else if (binding.Composite == "2dvector")
        {
            value = Vector2(Part(state, binding, "right") - Part(state, binding, "left"),
                            Part(state, binding, "up") - Part(state, binding, "down"));
            // Keeps diagonals from being longer than straight moves: right and up held give (1,
            // 1), which becomes about (0.71, 0.71).
            value = Normalize(value);
        }
        else if (binding.Composite == "1daxis")
            value = Vector2(Part(state, binding, "positive") - Part(state, binding, "negative"), 0.0f);
        else if (binding.Composite == "onemodifier" || binding.Composite == "buttonwithonemodifier")
        {
            bool modifier = Part(state, binding, "modifier") >= kPressPoint;
            const char* main = binding.Composite == "onemodifier" ? "binding" : "button";
            value = modifier ? PartVector(state, binding, main) : Vector2(0.0f);
            // A held modifier with a zero binding value (a position at the origin) still counts as actuated.
            if (modifier && _type == InputActionType::Button && SqrMagnitude(value) == 0.0f)
                value = Vector2(1.0f, 0.0f);
        }
        float magnitude = Magnitude(value);
        if (magnitude > bestMagnitude)
        {
            best = value;
            bestMagnitude = magnitude;
        }
    }
    return best;
}

void InputAction::Raise(Event<const InputActionContext&>& event, InputActionPhase phase)
{
    // The context points to the action and holds no copy of the value, so a handler reads what the
    // action holds at that moment.
    InputActionContext context{this, phase};
    event.Invoke(context);
}

void InputAction::SetPressed(bool pressed, int64_t frame)
{
    // Only a change of state is stamped. Several passes in one frame share its number: a press and
    // release within frame 7 set both stamps to 7.
    if (pressed && !_pressed)
        _pressedFrame = frame;
    else if (!pressed && _pressed)
        _releasedFrame = frame;
    _pressed = pressed;
}

void InputAction::Update(const InputState& state, int64_t frame)
{
    // Stored before the disabled check, so an action disabled by itself in a map that still
    // updates stops matching an older press or release stamp.
    _frame = frame;
    if (_phase == InputActionPhase::Disabled)
        return;
    Vector2 previous = _value;
    _value = Evaluate(state);
    float magnitude = Magnitude(_value);
    switch (_type)
    {
    case InputActionType::Button:
    {
        bool pressed = magnitude >= kPressPoint;
        if (pressed && !_pressed)
        {
            SetPressed(true, frame);
            // The phase is set before each Raise, so a handler that asks the action for its phase
            // sees the same one as in its context.
            _phase = InputActionPhase::Started;
            Raise(Started, InputActionPhase::Started);
            _phase = InputActionPhase::Performed;
            Raise(Performed, InputActionPhase::Performed);
        }
        else if (!pressed && _pressed)
        {
            SetPressed(false, frame);
            _phase = InputActionPhase::Canceled;
            Raise(Canceled, InputActionPhase::Canceled);
            _phase = InputActionPhase::Waiting;
        }
        break;
    }
    case InputActionType::Value:
    {
        // Starting depends on leaving zero, not on the press point. A stick going 0, 0.3, 0.7, 0
        // raises Started and Performed, then Performed, then Canceled, and counts as pressed only
        // at 0.7.
        bool actuated = magnitude > 0.0f;
        if (actuated && _phase == InputActionPhase::Waiting)
        {
            SetPressed(magnitude >= kPressPoint, frame);
            _phase = InputActionPhase::Started;
            Raise(Started, InputActionPhase::Started);
            _phase = InputActionPhase::Performed;
            Raise(Performed, InputActionPhase::Performed);
        }
        else if (actuated && _value != previous)
        {
            SetPressed(magnitude >= kPressPoint, frame);
            Raise(Performed, InputActionPhase::Performed);
        }
        else if (!actuated && _phase == InputActionPhase::Performed)
        {
            SetPressed(false, frame);
            _phase = InputActionPhase::Canceled;
            Raise(Canceled, InputActionPhase::Canceled);
            _phase = InputActionPhase::Waiting;
        }
        break;
    }
    case InputActionType::PassThrough:
        SetPressed(magnitude >= kPressPoint, frame);
        // A return to zero is a change like any other here and raises Performed.
        if (_value != previous)
        {
            _phase = InputActionPhase::Performed;
            Raise(Performed, InputActionPhase::Performed);
        }
        break;
    }
}

} // namespace Engine
