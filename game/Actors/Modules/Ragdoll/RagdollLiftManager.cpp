/*
 * Subscribes one handler per hand and turns a grab into a release on the hand's previous actor,
 * then a grab on the new one. Each hand remembers its own last actor, so a grab by one never
 * releases the other's part. The grabber references must be set before Awake, which skips a
 * missing one.
 */
#include "Actors/Modules/Ragdoll/RagdollLiftManager.h"

#include "Actors/Modules/Ragdoll/RagdollBonesAccuracy.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Player/PlayerLocal/Grabber.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollLiftManager)

namespace
{
// Looks beside the ragdoll module first, then among the actor's children. An actor without that
// module yields null at once.
RagdollBonesAccuracy* AccuracyOf(Velmora::Actors::Actor& actor)
{
    RagdollModule* ragdoll = nullptr;
    if (!actor.TryGetModule(ragdoll) || ragdoll == nullptr)
        return nullptr;
    if (RagdollBonesAccuracy* accuracy = ragdoll->GetComponent<RagdollBonesAccuracy>())
        return accuracy;
    return actor.GetComponentInChildren<RagdollBonesAccuracy>();
}
} // namespace

void RagdollLiftManager::Awake()
{
    if (Grabber* left = LeftGrabber.Get())
        _leftConnection = left->OnGrab.Subscribe([this](SurfaceMarker& m) { OnGrab(m, HandType::Left); });
    if (Grabber* right = RightGrabber.Get())
        _rightConnection = right->OnGrab.Subscribe([this](SurfaceMarker& m) { OnGrab(m, HandType::Right); });
}

void RagdollLiftManager::OnDestroy()
{
    _leftConnection.Reset();
    _rightConnection.Reset();
}

void RagdollLiftManager::OnGrab(SurfaceMarker& marker, HandType hand)
{
    // A marker with no Actor above it changes nothing: the hand's last actor stays remembered.
    auto* actor = marker.GetComponentInParent<Velmora::Actors::Actor>();
    if (actor == nullptr)
        return;
    Engine::Ref<Velmora::Actors::Actor>& last = hand == HandType::Left ? _lastActorLeft : _lastActorRight;
    // Regrabbing the same actor sends no ungrab first.
    if (last.Get() != actor)
        if (Velmora::Actors::Actor* previous = last.Get())
            if (RagdollBonesAccuracy* accuracy = AccuracyOf(*previous))
                accuracy->UngrabBodypartAccuracy(hand);
    const Grabber* grabber = (hand == HandType::Left ? LeftGrabber : RightGrabber).Get();
    const SurfaceDetector* detector = grabber != nullptr ? grabber->GetSurfaceDetector() : nullptr;
    // The body comes from the marker the detector hovers, not from the one passed in. With nothing
    // hovered no body is reported, yet the actor is still remembered below.
    const SurfaceMarker* hovered = detector != nullptr ? detector->DetectedHoveredSurfaceMarker.Get() : nullptr;
    if (hovered != nullptr && !hovered->SurfaceRigidbodies.empty())
        if (RagdollBonesAccuracy* accuracy = AccuracyOf(*actor))
            accuracy->GrabBodypartAccuracy(hovered->SurfaceRigidbodies.front().Get(), hand);
    last = actor;
}

void RagdollLiftManager::Serialize(Engine::Archive& archive)
{
    archive.Field("LeftGrabber", LeftGrabber);
    archive.Field("RightGrabber", RightGrabber);
}
