#pragma once
// Marks its object as a follower of FollowTarget: while enabled it is moved by FollowService in the pass its
// UpdateType names (physics step, frame or late), on position and the chosen Euler axes, optionally part of
// the way per pass. Its settings are copied when it registers: change them, then disable and enable it.
// Lives on the follower object; main thread only.

#include "GeneralTools/FollowService/FollowParameters.h"
#include "GeneralTools/FollowService/FollowingUpdateType.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowService;

class FollowScript final : public Engine::Behaviour, public StaticListElement
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, FollowService& followService);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // Restores the rotation factor saved by DisableRotationLerp (or at creation).
    void EnableRotationLerp();
    // Saves the rotation factor and sets it to 1, so the rotation snaps once the follower registers again.
    void DisableRotationLerp();

    bool FollowXRotation() const { return _followXRotation; }
    bool FollowYRotation() const { return _followYRotation; }
    bool FollowZRotation() const { return _followZRotation; }
    void SetFollowRotationAxes(bool x, bool y, bool z)
    {
        _followXRotation = x;
        _followYRotation = y;
        _followZRotation = z;
    }

    // The command flags from the fields as they are now.
    FollowParameters BuildParameters() const;

    Engine::Ref<Engine::Transform> FollowTarget;
    FollowingUpdateType UpdateType = FollowingUpdateType::LateUpdate;
    bool IsFollowPosition = false;
    bool IsFollowRotation = false;
    // Fraction of the way per pass, 0-1; 0 and 1 both mean no interpolation.
    float PositionLerpFactor = 1.0f;
    float RotationLerpFactor = 1.0f;

private:
    bool _followXRotation = false;
    bool _followYRotation = false;
    bool _followZRotation = false;
    float _rotationLerpFactor = 1.0f;
    float _positionLerpFactor = 1.0f;
    Engine::Ref<FollowService> _followService;
};
