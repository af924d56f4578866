/*
 * Turns pointer and selection events into one state and tints the target graphic to match. The
 * event handlers only set flags; CurrentSelectionState ranks them and ApplyState paints the
 * winner, skipping the work when that state is already applied. Clearing _appliedOnce forces the
 * next repaint, which is needed whenever the colours or the target change under an unchanged
 * state.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Selectable)

std::span<const std::pair<SelectableTransition, const char*>> EnumNames(SelectableTransition)
{
    static constexpr std::pair<SelectableTransition, const char*> names[] = {
        {SelectableTransition::None, "None"},
        {SelectableTransition::ColorTint, "ColorTint"},
    };
    return names;
}

void Selectable::SetInteractable(bool interactable)
{
    if (interactable == _interactable)
        return;
    _interactable = interactable;
    // A press does not survive switching off, while hover and selection do: switched on again, the
    // control can show Highlighted or Selected, but Pressed needs a new press.
    if (!interactable)
        _isPointerDown = false;
    ApplyState();
}

bool Selectable::IsInteractable() const
{
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetColors(const ColorBlock& colors)
{
    _colors = colors;
    _appliedOnce = false;
    ApplyState();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    _targetGraphic = graphic;
    _appliedOnce = false;
    ApplyState();
}

// The order of the tests is the priority: a selected control that is held shows Pressed, and one
// that is not interactable shows Disabled whatever its flags.
SelectionState Selectable::CurrentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_isPointerDown)
        return SelectionState::Pressed;
    if (_hasSelection)
        return SelectionState::Selected;
    if (_isPointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState()
{
    SelectionState state = CurrentSelectionState();
    if (_appliedOnce && state == _applied)
        return;
    // Recorded even when there is no target to tint, which is why SetTargetGraphic must clear
    // _appliedOnce.
    _applied = state;
    _appliedOnce = true;
    Graphic* target = _targetGraphic.Get();
    if (target == nullptr || _transition != SelectableTransition::ColorTint)
        return;
    Color tint = _colors.NormalColor;
    switch (state)
    {
    case SelectionState::Highlighted:
        tint = _colors.HighlightedColor;
        break;
    case SelectionState::Pressed:
        tint = _colors.PressedColor;
        break;
    case SelectionState::Selected:
        tint = _colors.SelectedColor;
        break;
    case SelectionState::Disabled:
        tint = _colors.DisabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    target->SetTintColor(tint * _colors.ColorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    _isPointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Not tied to IsInteractable, so a release still ends the press if a canvas group forbade
    // interaction meanwhile.
    _isPointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _isPointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _isPointerInside = false;
    ApplyState();
}

void Selectable::OnSelect(PointerEventData&)
{
    _hasSelection = true;
    ApplyState();
}

void Selectable::OnDeselect(PointerEventData&)
{
    _hasSelection = false;
    ApplyState();
}

void Selectable::Awake()
{
    // A graphic that is already set wins over one found on the object.
    if (!_targetGraphic)
        _targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    _appliedOnce = false;
    ApplyState();
}

void Selectable::OnDisable()
{
    // Dropped so that no old press, hover or selection returns on enabling; OnEnable then has to
    // repaint over the white set below.
    _isPointerDown = false;
    _isPointerInside = false;
    _hasSelection = false;
    if (Graphic* target = _targetGraphic.Get(); target != nullptr && _transition == SelectableTransition::ColorTint)
        target->SetTintColor(Color::White());
    _appliedOnce = false;
}

void Selectable::LateUpdate()
{
    ApplyState();
}

void Selectable::Serialize(Archive& archive)
{
    archive.Field("interactable", _interactable);
    archive.Field("transition", _transition);
    archive.Field("colors", _colors);
    archive.Field("targetGraphic", _targetGraphic);
}

} // namespace Engine
