/*
 * Passes enabling, disabling and updates on to its actions in the order they were added, and finds
 * an action by name.
 */
#include "engine/input/InputActionMap.h"

namespace Engine
{

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, bool vectorValue)
{
    // Held by unique_ptr, so the returned reference stays valid when the vector grows.
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, vectorValue));
    // Enable reaches only the actions present when it runs, so one added later must be enabled
    // here.
    if (_enabled)
        _actions.back()->Enable();
    return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const
{
    std::string wanted = InputState::Lower(name);
    for (const auto& action : _actions)
        if (InputState::Lower(action->Name()) == wanted)
            return action.get();
    return nullptr;
}

void InputActionMap::Enable()
{
    _enabled = true;
    for (auto& action : _actions)
        action->Enable();
}

void InputActionMap::Disable()
{
    _enabled = false;
    for (auto& action : _actions)
        action->Disable();
}

void InputActionMap::Update(const InputState& state, int64_t frame)
{
    for (auto& action : _actions)
        action->Update(state, frame);
}

} // namespace Engine
