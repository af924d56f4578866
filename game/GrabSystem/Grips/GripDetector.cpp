/*
 * Chooses the grip a paw hovers, using sphere overlaps ordered in one physics step and read in a
 * later one. Each FixedUpdate first turns finished hits into a list of grips, scores them from the
 * pivot and keeps the lowest, then orders the next overlap. The order index links the two halves,
 * so reading has to come before ordering. GripHover hands out the result, but defers to the
 * grabber while the paw is holding.
 */
#include "GrabSystem/Grips/GripDetector.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(GripDetector)

void GripDetector::Construct(HandsGrabber* handsGrabber, OverlapSphereFactory* overlapSphereFactory)
{
    _handsGrabber = handsGrabber;
    _overlapSphereFactory = overlapSphereFactory;
}

void GripDetector::Awake()
{
    // Working copies of the serialized values, so the first step already has a pivot to measure
    // from and to order around.
    _currentDetectorPivot = _detectorPivot.Get();
    _currentRadius = _radius;
}

GripBase* GripDetector::GripHover() const
{
    // Once this paw's grabbed flag is set, the grabber answers and the last hover choice is passed
    // over.
    if (_handsGrabber != nullptr &&
        (_handType == HandType::Left ? _handsGrabber->IsGrabbedLeft() : _handsGrabber->IsGrabbedRight()))
        return _handsGrabber->GrabbedGripRight();
    return _gripHover.Get();
}

bool GripDetector::ReadHits()
{
    std::span<const ColliderHit> hits;
    // False means there are no results to read; the list is left alone and FixedUpdate keeps the
    // present hover choice.
    if (_overlapSphereFactory == nullptr || !_overlapSphereFactory->GetHits(_overlapOrderIndex, hits))
        return false;
    _gripList.clear();
    for (const ColliderHit& hit : hits)
    {
        // An id of zero ends the filled part of the results, so the rest is not read.
        if (hit.instanceID == 0)
            break;
        Engine::Collider* collider = Engine::Physics::FindColliderByInstanceId(*this, hit.instanceID);
        // The hits come from an earlier order, so an id may no longer lead to a collider.
        if (collider == nullptr)
            continue;
        GripBase* grip = collider->GetComponentInParent<GripBase>();
        if (grip == nullptr || !grip->IsActiveAndEnabled())
            continue;
        // With regrabbing off, a grip held by the other paw is skipped, while the paw that holds
        // it still finds it.
        if (!grip->RegrabAllowed && ((grip->IsGrabbedLeft() && _handType != HandType::Left) ||
                                     (grip->IsGrabbedRight() && _handType != HandType::Right)))
            continue;
        // Several colliders can share one grip, which is listed once.
        const bool listed = std::any_of(_gripList.begin(), _gripList.end(),
                                        [grip](const Engine::Ref<GripBase>& g) { return g.Get() == grip; });
        if (!listed)
            _gripList.emplace_back(grip);
    }
    return true;
}

void GripDetector::FixedUpdate()
{
    Engine::Transform* pivot = _currentDetectorPivot.Get();
    if (ReadHits())
    {
        _isHover = !_gripList.empty();
        GripBase* choice = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& ref : _gripList)
        {
            GripBase* grip = ref.Get();
            if (grip == nullptr || pivot == nullptr)
                continue;
            // A self-pivot grip is measured from its own transform, the others by their own
            // distance method; both divide by weight. At 0.3 units with weight 1 the score is
            // 0.09, so a grip at 0.4 units with weight 2 wins with 0.16 / 2 = 0.08.
            const float score =
                grip->IsSelfPivot()
                    ? Engine::SqrMagnitude(grip->GetTransform().GetPosition() - pivot->GetPosition()) / grip->Weight
                    : (_handType == HandType::Left ? grip->GetDistanceSquaredLeft(*pivot)
                                                   : grip->GetDistanceSquaredRight(*pivot));
            if (score < best)
            {
                best = score;
                choice = grip;
            }
        }
        // The outline of a pickup the paw leaves goes out, unless the aim still rests on it: the attractor
        // renews the flag only on its own, possibly skipped, tick, so clearing it every step would blink it.
        GripBase* previous = _gripHover.Get();
        Pickup* left = previous != nullptr ? previous->GetPickup() : nullptr;
        const HandAttractor* attractor = _handsGrabber != nullptr ? _handsGrabber->HandAttractorRight() : nullptr;
        // Two nulls also compare equal here, so the test below checks for a left pickup on its
        // own.
        const bool stillAimed = attractor != nullptr && attractor->PickupHover() == left;
        // Moving between two grips of the same pickup keeps its outline lit.
        if (left != nullptr && left->IsAttractable && (choice == nullptr || choice->GetPickup() != left) && !stillAimed)
            left->needToShowOutline = false;
        _gripHover = choice;
        if (_gripList.empty())
            _isHover = false;
    }
    // The pivot is taken afresh only while the paw is free; during a hold the one in use stays.
    if (_handsGrabber == nullptr ||
        !(_handType == HandType::Left ? _handsGrabber->IsGrabbedLeft() : _handsGrabber->IsGrabbedRight()))
        _currentDetectorPivot = _detectorPivot.Get();
    _currentRadius = _radius;
    // Read again, since the lines above may have replaced the pivot used for scoring.
    pivot = _currentDetectorPivot.Get();
    // The new index overwrites the one ReadHits used at the top of this step.
    if (_overlapSphereFactory != nullptr && pivot != nullptr)
        _overlapOrderIndex =
            _overlapSphereFactory->ScheduleOverlap(pivot->GetPosition(), _currentRadius, _gripLayerMask);
}

void GripDetector::Serialize(Engine::Archive& archive)
{
    archive.Field("_gripLayerMask", _gripLayerMask);
    archive.Field("_handType", _handType);
    archive.Field("_detectorPivot", _detectorPivot);
    archive.Field("_radius", _radius);
}
