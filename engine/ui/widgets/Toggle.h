#pragma once
// An on/off selectable: a click flips isOn, its graphic (a check mark) is shown only while on, and
// OnValueChanged is raised on every change made with notification. In a ToggleGroup, turning one on
// turns the others off, and the last one on cannot be turned off unless the group allows it.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine
{

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Event<bool> OnValueChanged;

    bool GetIsOn() const { return _isOn; }
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

    ToggleGroup* GetGroup() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

private:
    friend class ToggleGroup;
    void Set(bool isOn, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
};

} // namespace Engine
