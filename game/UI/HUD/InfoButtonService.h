#pragma once
// Keeps the HUD's info button over the thing the paw would take: Show names the action and the target, and
// each frame the button follows the target; Hide lets it shrink away where it stands. The paw's attractor
// drives it every tick, as its IActionPrompt. One per scene, bound by InfoButtonServiceInstaller; main thread only.

#include "GrabSystem/IActionPrompt.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

class InfoButton;

class InfoButtonService final : public Engine::Behaviour, public IActionPrompt
{
public:
    using Interfaces = Engine::TypeList<IActionPrompt>;

    void Show(ActionType actionType, Engine::Transform& target) override;
    void Hide() override;
    Engine::Transform* Target() const { return _target.Get(); }
    InfoButton* Button() const { return _infoButton.Get(); }

    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<InfoButton> _infoButton;
    Engine::Ref<Engine::Transform> _target;
};
