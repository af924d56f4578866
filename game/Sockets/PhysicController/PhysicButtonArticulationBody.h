#pragma once
// A sliding push button pressed down onto its base (a floor plate the bird steps on): its activator's ray tells
// it when the cap reaches the base. Alone, it springs back up when let go; in a group (the other buttons listed
// in `_buttonsChain`) it stays down, pinned by a bounded push into its pressed end, until another button of the
// group is pressed. On the button's object, its link and activator on it or below; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class ArticulationBody;
}

class ButtonActivator;

class PhysicButtonArticulationBody final : public Engine::Behaviour
{
public:
    // Stiffness holding a grouped button down, and the stiffness of a lone pressed one and of the return.
    static constexpr float GroupHoldStiffness = 2000.0f;
    static constexpr float PressedStiffness = 500.0f;
    static constexpr float ReleasedStiffness = 20000.0f;

    Engine::Event<> OnButtonPressed;
    Engine::Event<> OnButtonUnpressed;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The press force is not used.
    void SetButtonPressed(float pressForce);
    void SetButtonUnpressed();
    bool IsPressed = false;

private:
    std::vector<Engine::Ref<PhysicButtonArticulationBody>> _buttonsChain;
    Engine::Ref<ButtonActivator> _buttonActivator;
    Engine::Ref<Engine::ArticulationBody> _articulationBody;
    float _upperLimit = 0.0f;
    // The drive's target and force limit as authored: the group's hold changes them, the release gives them back.
    float _restTarget = 0.0f;
    float _restForceLimit = 0.0f;
    Engine::ScopedConnection _hit;
    Engine::ScopedConnection _up;
    // Objects switched on while this button is pressed: the scene's listeners.
    std::vector<Engine::Ref<Engine::GameObject>> _pressedShows;
};
