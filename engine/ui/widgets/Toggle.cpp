/*
 * Flips an on/off state through Set, which consults the group before a change and tells it
 * afterwards. The new state is stored and drawn before the group turns the others off, and the
 * toggle's own event comes last. Membership follows the enabled state: OnEnable registers and
 * OnDisable unregisters.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Toggle)

void Toggle::Set(bool isOn, bool notify)
{
    if (isOn == _isOn)
        return;
    ToggleGroup* group = _group.Get();
    // The group's rules bind only while both sides are active and enabled; a disabled toggle
    // changes freely.
    bool grouped = group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The group keeps one toggle on unless it allows none.
    if (grouped && !isOn && !group->GetAllowSwitchOff() && !group->AnyOtherToggleOn(*this))
        return;
    _isOn = isOn;
    ShowGraphic();
    // With A on and B being turned on with notification, A raises false before B raises true.
    if (grouped && isOn)
        group->NotifyToggleOn(*this, notify);
    if (notify)
        OnValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic()
{
    if (Graphic* graphic = _graphic.Get())
        graphic->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    // Leave the old group while _group still points to it, or its list would keep this toggle.
    if (ToggleGroup* old = _group.Get())
        old->UnregisterToggle(*this);
    _group = group;
    if (group != nullptr && IsActiveAndEnabled())
    {
        group->RegisterToggle(*this);
        if (_isOn)
            group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get())
        group->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDisable()
{
    if (ToggleGroup* group = _group.Get())
        group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Serialize(Archive& archive)
{
    Selectable::Serialize(archive);
    archive.Field("isOn", _isOn);
    archive.Field("graphic", _graphic);
    archive.Field("group", _group);
}

} // namespace Engine
