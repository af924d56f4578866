#pragma once
// Sits on the paw: each physics step it reads the batched overlap sphere it queued the step before, lists the
// usable grips it found and keeps the nearest as the hovered grip, then queues the next sphere at its pivot.
// The grabber exposes it as HoverGripRight. A component on the paw; main thread only.

#include "GeneralTools/OverlapSphereFactory/ScheduledOverlapSphereHandle.h"
#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class GripBase;
class HandsGrabber;
class OverlapSphereFactory;

class GripDetector final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber, OverlapSphereFactory* overlapSphereFactory);

    int GripLayerMask() const { return _gripLayerMask; }
    // At least one grip was found by the last completed query.
    bool IsHover() const { return _isHover; }
    // The held grip while the paw holds one, else the nearest grip found.
    GripBase* GripHover() const;
    const std::vector<Engine::Ref<GripBase>>& Grips() const { return _gripList; }

    void Awake() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    bool ReadHits();

    int _gripLayerMask = 0;
    HandType _handType = HandType::Right;
    Engine::Ref<Engine::Transform> _detectorPivot;
    float _radius = 0.1f;
    Engine::Ref<Engine::Transform> _currentDetectorPivot;
    float _currentRadius = 0.1f;
    HandsGrabber* _handsGrabber = nullptr;
    OverlapSphereFactory* _overlapSphereFactory = nullptr;
    Engine::Ref<GripBase> _gripHover;
    bool _isHover = false;
    std::vector<Engine::Ref<GripBase>> _gripList;
    ScheduledOverlapSphereHandle _overlapOrderIndex;
};
