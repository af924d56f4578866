#pragma once
// Accumulates a hand's stuck reports and, past a threshold, moves the hand out of the obstacle towards the
// body, starts the paw's reset routine and pauses the hand's trigger input for a moment. The accumulation
// decays, and the pause counts down, by one physics step per frame. On each hand; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

class PawAntiStuck;
class VisualHandPID;

namespace Velmora::VR::Locomotion
{

class HandColliderController;
class Locomotion;

class HandAntiStuckHelper final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    void TryToResetSoft(const Engine::Vector3& hitInfoPoint, const Engine::Vector3& bodyDirection);
    void ResetSoft(const Engine::Vector3& preferredPosition, const Engine::Vector3& directionToBody, float resetTime);

    bool IsAntistuckWorking() const;
    bool CanReadInput() const { return _canReadInput; }
    bool VisualHandGhosted() const { return _visualHandGhosted; }
    float SoftResetPower() const { return _softResetPower; }

private:
    Engine::Ref<Locomotion> locomotion;
    Engine::Ref<VisualHandPID> pidController;
    Engine::Ref<PawAntiStuck> pawAntiStuck;
    float resetDuration = 0.15f;    // seconds
    float resetAccumulation = 0.5f; // threshold of the accumulated reports
    bool _canReadInput = true;
    float _canReadInputTimer = 0.0f;
    bool _visualHandGhosted = false;
    float _softResetPower = 0.0f;
    Engine::Ref<HandColliderController> _handColliderController;
    float _speedRise = 0.0f;
    float _targetMoveDamping = 0.0f;
    float _targetMoveFrequency = 0.0f;
};

} // namespace Velmora::VR::Locomotion
