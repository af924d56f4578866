#pragma once
// Base of pointer-worked controls: the interactable flag (also off under a non-interactable canvas
// group), the selection state and its colour tint on the target graphic. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/ISelectHandler.h"
#include "engine/ui/widgets/ColorBlock.h"

#include <span>
#include <utility>

namespace Engine
{

class Graphic;

enum class SelectableTransition
{
    None,
    ColorTint,
};
std::span<const std::pair<SelectableTransition, const char*>> EnumNames(SelectableTransition);

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Selected,
    Disabled,
};

// The state is applied when a pointer event changes it and at the late update (canvas groups change
// without telling it).
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
public:
    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The flag, and no canvas group above forbidding interaction.
    bool IsInteractable() const;

    SelectableTransition GetTransition() const { return _transition; }
    void SetTransition(SelectableTransition transition) { _transition = transition; }
    const ColorBlock& GetColors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    Graphic* GetTargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return _isPointerInside; }
    bool IsPointerDown() const { return _isPointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(Archive& archive) override;

protected:
    void ApplyState();

private:
    bool _interactable = true;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasSelection = false;
    SelectionState _applied = SelectionState::Normal;
    bool _appliedOnce = false;
};

} // namespace Engine
