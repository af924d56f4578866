/*
 * Holds the registered toggles and enforces exclusivity among them. Toggle::Set calls
 * NotifyToggleOn when a toggle goes on, and the rest are then switched off without going back
 * through Set. EnsureValidState, run from Start, repairs the state the toggles begin with. Loops
 * that raise events walk a copy of the list, since a handler may register or unregister toggles.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Toggle.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ToggleGroup)

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    // Empty references are pruned first; the search then keeps a toggle that registers again from
    // being listed twice.
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(_toggles.begin(), _toggles.end(), [&](const Ref<Toggle>& t) { return t.Get() == &toggle; }))
        _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& other : toggles)
    {
        Toggle* t = other.Get();
        if (t == nullptr || t == &toggle || !t->GetIsOn())
            continue;
        // Turned off directly: the group's own rule must not refuse it.
        t->_isOn = false;
        t->ShowGraphic();
        if (notify)
            t->OnValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->GetIsOn(); });
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle& toggle) const
{
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [&](const Ref<Toggle>& t) { return t && t.Get() != &toggle && t->GetIsOn(); });
}

// Selects by the on state alone; whether a toggle is enabled is not checked.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> result;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->GetIsOn())
            result.push_back(t.Get());
    return result;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    // Set refuses to turn off the last toggle on, so the rule is lifted for the length of the
    // loop.
    bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t)
            t->Set(false, notify);
    _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState()
{
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty())
        _toggles.front()->SetIsOn(true);
    // More than one on (set up in data): keep the first.
    std::vector<Toggle*> on = ActiveToggles();
    // With A off and B and C on, the list is B, C: B stays on and C goes off.
    if (on.size() > 1)
        NotifyToggleOn(*on.front(), true);
}

void ToggleGroup::Start()
{
    EnsureValidState();
}

void ToggleGroup::Serialize(Archive& archive)
{
    archive.Field("allowSwitchOff", _allowSwitchOff);
}

} // namespace Engine
