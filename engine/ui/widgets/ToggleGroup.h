#pragma once
// Makes its toggles mutually exclusive: at most one is on, and (unless allowSwitchOff) exactly one
// once any is registered. Toggles join it while enabled. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{

class Toggle;

class ToggleGroup : public Behaviour
{
public:
    bool GetAllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns the other toggles off (raising their changes when `notify`).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    bool AnyOtherToggleOn(const Toggle& toggle) const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, even without allowSwitchOff.
    void SetAllTogglesOff(bool notify = true);
    // With allowSwitchOff off and none on, turns the first on.
    void EnsureValidState();

    void Start() override;
    void Serialize(Archive& archive) override;

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

} // namespace Engine
