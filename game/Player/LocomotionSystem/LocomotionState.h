#pragma once
// The base of the bird's locomotion states. Every physics step the body asks each state of its list whether
// it can run and updates each one that can; states are not exclusive, and a state that stops running is told
// once, after every state of the step has been updated. Scene components on the player; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace Velmora::VR::Locomotion
{

class Locomotion;

class LocomotionState : public Engine::Behaviour
{
public:
    // Stores the body; overrides store it first, then look up their sibling states and subscribe.
    virtual void Initialize(Locomotion& locomotion) { _locomotion = &locomotion; }
    // The entry test, called every step; it may carry the state's entry effects.
    virtual bool CanEnterState(const Engine::Vector2& input) = 0;
    // The state's work for a step whose entry test passed.
    virtual void OnUpdate(const Engine::Vector2& input) = 0;
    virtual void OnEnter() {}
    // Called once in the step in which a running state stops.
    virtual void OnExit() {}
    virtual void OnReset() { IsCanEnterOrActive = false; }

    // What the runner does for one state: test, then update when the test passed; true while it still runs.
    bool UpdateLocomotionState(const Engine::Vector2& input);

    Locomotion* GetLocomotion() const { return _locomotion; }

    // The last entry test's result, possibly cleared by the state's own update: true while the state runs.
    bool IsCanEnterOrActive = false;

protected:
    Locomotion* _locomotion = nullptr;
};

} // namespace Velmora::VR::Locomotion
