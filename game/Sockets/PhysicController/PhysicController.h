#pragma once
// The base of the controls the bird works with its body and paw (push buttons, knobs): an articulation link with
// one driven joint whose state it reports, with the speed the control was hit at, on every change and reset. On
// the link's object, beside a speed meter; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class ArticulationBody;
class GameObject;
struct ArticulationDrive;
} // namespace Engine

class Speedometer;

class PhysicController : public Engine::Behaviour
{
public:
    // (sender, state, world linear speed, world angular speed) at the change.
    Engine::Event<PhysicController&, int, float, float> OnStateChanged;

    // The scene wiring shared by every control; each control's own Serialize calls it.
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    virtual void ChangeStateController(int stateIndex);
    virtual void ResetStateController();

    int StateIndex() const { return _stateIndex; }

protected:
    // Drive fields are read, changed and written back whole.
    static Engine::ArticulationDrive Drive(const Engine::ArticulationBody& body, int axis);
    static void SetDrive(Engine::ArticulationBody& body, int axis, const Engine::ArticulationDrive& drive);
    // The first degree of freedom of the joint, or 0 without one (radians or metres).
    static float JointPosition(const Engine::ArticulationBody& body);
    float LevelTime() const;

    int _stateIndex = 0;
    float _applyLinearForce = 0.0f;
    float _applyAngularForce = 0.0f;
    Engine::Ref<Speedometer> _speedometer;
    Engine::Ref<Engine::ArticulationBody> _articulationBody;

private:
    // Objects switched on or off each time the control changes into a non-zero state (a lamp, a sign).
    std::vector<Engine::Ref<Engine::GameObject>> _pressToggles;
};
