#pragma once
// A named set of input actions enabled and disabled together. Owned by its InputActionAsset.

#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class InputActionMap
{
public:
    explicit InputActionMap(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    InputAction& AddAction(std::string name, InputActionType type, bool vectorValue);
    // Null when the map has no action of that name (names compare without case).
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }
    void Update(const InputState& state, int64_t frame);

private:
    std::string _name;
    std::vector<std::unique_ptr<InputAction>> _actions;
    bool _enabled = false;
};

} // namespace Engine
