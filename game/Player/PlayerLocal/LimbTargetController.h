#pragma once
// Advances the interpolating followers that carry the legs' and wings' targets, in one place and one order
// each frame: the legs' flight followers, their interactable followers, then the wings' flight followers.
// The other arrays are held for the scene. Main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class LegIKLenghtCorrector;
class SmoothFollower;
class TransformLerper;

class LimbTargetController final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    std::vector<Engine::Ref<TransformLerper>> _legsFlyFollowers;
    std::vector<Engine::Ref<TransformLerper>> _legsInteractableFollowers;
    std::vector<Engine::Ref<SmoothFollower>> _legsPidTargets;
    std::vector<Engine::Ref<LegIKLenghtCorrector>> _legIKLenghtCorrectors;
    std::vector<Engine::Ref<TransformLerper>> _wingsFlyFollowers;
    std::vector<Engine::Ref<SmoothFollower>> _wingsIKTargets;
    std::vector<Engine::Ref<LegIKLenghtCorrector>> _wingsIKLenghtCorrectors;
};
