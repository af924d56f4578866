/*
 * Moves the skeleton between two modes around one flag, _isRagdoll, which both switches test first
 * so that a repeated call does nothing. Going limp turns the skeleton on, registers a per-frame
 * sync, detaches the root bone and frees the bones; returning undoes this and, unless the actor is
 * an imposter, gives the pose back to the animator. Culling reports toggle the skeleton in
 * between, but never switch it off during ragdoll. Without Construct the sync is not registered
 * and the actor's body stays behind.
 */
#include "Actors/Modules/Ragdoll/RagdollModule.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/ActorBone.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollModule)

RagdollModule::~RagdollModule() = default;

void RagdollModule::Construct(Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                              ImposterModule& imposterModule, PersistentUpdateService& persistentUpdateService)
{
    _bodyReferences = &bodyReferencesModule;
    _imposterModule = &imposterModule;
    _persistentUpdateService = &persistentUpdateService;
    // Created once: a repeated Construct keeps the handle, so an update registered under it can
    // still be removed.
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void RagdollModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_isRagdoll", _isRagdoll);
    archive.Field("_animator", _animator);
    archive.Field("physicsRoot", physicsRoot);
    archive.Field("_blendollMixer", _blendollMixer);
    archive.Field("colorCullingOcclude", colorCullingOcclude);
    archive.Field("_bones", _bones);
    archive.Field("_objectActivityController", _objectActivityController);
}

// The first entry of _bones counts as the root; an empty list or an unset first entry gives null,
// which callers must check.
Engine::Rigidbody* RagdollModule::RootBone() const
{
    return !_bones.empty() && _bones[0] ? _bones[0]->RigidBody() : nullptr;
}

// Records the parent while the root bone is still attached. ActivateRagdoll detaches it, and
// DeactivateRagdoll needs this reference to put it back.
void RagdollModule::InitializeModule()
{
    if (Engine::Rigidbody* root = RootBone())
        _rootBoneParent = root->GetTransform().GetParent();
}

void RagdollModule::Start()
{
    if (colorCullingOcclude)
        _cullingConnection = colorCullingOcclude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                                  { OnCullingStateChanged(e); });
    // The occludee's first report may have gone out before this start (a pooled actor is sent out and
    // reported on in the same frame): the skeleton follows that report now, as it follows every later one.
    if (physicsRoot && colorCullingOcclude && colorCullingOcclude->HasReport() && !_isRagdoll && !SeenInNearestBand())
        physicsRoot->SetActive(false);
}

void RagdollModule::OnDestroy()
{
    DropHeldBoneListeners();
    _cullingConnection.Reset();
    // The registered callback captures this, so it must go even when the actor is destroyed in
    // mid-ragdoll.
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void RagdollModule::SwitchSkeletonOn()
{
    // The bones waited where the skeleton was switched off: they take the animated pose before their
    // bodies join the simulation.
    if (!physicsRoot->ActiveSelf())
        if (BlendollMixer* mixer = _blendollMixer.Get())
            mixer->PlacePhysicalBones();
    physicsRoot->SetActive(true);
}

bool RagdollModule::SeenInNearestBand() const
{
    return colorCullingOcclude && colorCullingOcclude->IsVisible() && colorCullingOcclude->CurrentDistance() <= 0;
}

// The skeleton is switched on and posed before any bone turns dynamic, so the fall starts from the
// animated pose.
void RagdollModule::ActivateRagdoll()
{
    if (_isRagdoll)
        return;
    if (physicsRoot)
        SwitchSkeletonOn();
    _isRagdoll = true;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { SyncActorToRagdoll(delta); }, *_updateHandle, false);
    if (Engine::Rigidbody* root = RootBone())
        root->GetTransform().SetParent(nullptr, true);
    for (const auto& boneRef : _bones)
    {
        ActorBone* bone = boneRef.Get();
        if (bone == nullptr)
            continue;
        Pickup* pickup = bone->GetPickup();
        if (pickup != nullptr && pickup->CheckIsGrabbed())
        {
            // Held by the paw: stays kinematic until let go, then falls with the rest.
            HeldBone held{bone, {}};
            held.Connection = pickup->OnUngrab.Subscribe([this, bone](GripBase*, bool) { ReleaseHeldBone(*bone); });
            _heldBones.push_back(std::move(held));
            continue;
        }
        bone->ToggleKinematic(false);
    }
    if (Velmora::Actors::AnimatorModule* animator = _animator.Get())
    {
        // The module goes off before the animator: its tick can switch the animator on again for
        // the LOD, which would fight the simulated bones.
        animator->SetEnabled(false);
        animator->SetAnimatorEnabled(false);
    }
}

void RagdollModule::ReleaseHeldBone(ActorBone& bone)
{
    if (!_isRagdoll)
        return;
    // One grip letting go does not mean the bone is free: while the pickup still reports a grab
    // the bone stays kinematic, and a later ungrab event tries again.
    Pickup* pickup = bone.GetPickup();
    if (pickup != nullptr && pickup->CheckIsGrabbed())
        return;
    bone.ToggleKinematic(false);
}

void RagdollModule::DropHeldBoneListeners()
{
    // Destroying the entries also ends their scoped connections, so a later ungrab cannot turn a
    // bone dynamic.
    _heldBones.clear();
}

void RagdollModule::DeactivateRagdoll()
{
    if (!_isRagdoll)
        return;
    // The listeners go first, so letting go of a bone after the ragdoll has ended does not release
    // it into the simulation.
    DropHeldBoneListeners();
    if (physicsRoot && !SeenInNearestBand())
        physicsRoot->SetActive(false);
    _isRagdoll = false;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    // An imposter keeps its animator and animator module off here.
    if (_imposterModule == nullptr || !_imposterModule->IsImposter())
        if (Velmora::Actors::AnimatorModule* animator = _animator.Get())
        {
            animator->SetAnimatorEnabled(true);
            animator->SetEnabled(true);
        }
    if (Engine::Rigidbody* root = RootBone())
        root->GetTransform().SetParent(_rootBoneParent.Get(), true);
    // Undoes the dynamic state for all bones, held ones included, so that the mixer can drive them
    // again.
    for (const auto& bone : _bones)
        if (bone && bone->RigidBody() != nullptr)
            bone->RigidBody()->SetIsKinematic(true);
}

// Drags the actor's body after the detached root bone: 0.2 below it, and turned about the vertical
// only, so the body stays upright however the bone tumbles. A root at (1, 0.5, 2) puts the body at
// (1, 0.3, 2).
void RagdollModule::SyncActorToRagdoll(float)
{
    if (!_isRagdoll)
        return;
    Engine::Rigidbody* root = RootBone();
    Engine::Rigidbody* body = _bodyReferences != nullptr ? _bodyReferences->Rigidbody() : nullptr;
    if (root == nullptr || body == nullptr)
        return;
    Engine::Transform& t = root->GetTransform();
    Engine::Vector3 p = t.GetPosition();
    // The root's up axis gives the heading, reversed when its forward axis points below the
    // horizon. A forward of (0, -1, 0) gives a dot of -1, so s is -1 and dir is minus up.
    float s = Engine::Dot(t.Forward(), Engine::Vectors::Up) >= 0.0f ? 1.0f : -1.0f;
    Engine::Vector3 dir = s * t.Up();
    float yaw = Engine::EulerAngles(Engine::LookRotation(dir, Engine::Vectors::Up)).y;
    body->MovePosition(p + Engine::Vector3(0.0f, -0.2f, 0.0f));
    body->MoveRotation(Engine::Euler(0.0f, yaw, 0.0f));
}

void RagdollModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    if (!physicsRoot)
        return;
    // Ragdoll wins over the report: a limp actor keeps its skeleton even when hidden or far away.
    // Otherwise a visible report at distance 0 switches it on, and a hidden one, or one at
    // distance 1 or more, switches it off.
    if ((e.currentDistance == 0 && e.isVisible) || _isRagdoll)
        SwitchSkeletonOn();
    else if (e.isVisible && e.currentDistance < 1)
        return;
    else
        physicsRoot->SetActive(false);
}

void RagdollModule::ApplyBodyImpulse(float impulse, const Engine::Vector3& position, float radius)
{
    for (const auto& bone : _bones)
    {
        Engine::Rigidbody* rb = bone ? bone->RigidBody() : nullptr;
        if (rb == nullptr)
            continue;
        rb->AddExplosionForce(impulse, position, radius, 0.0f, Engine::ForceMode::Impulse);
    }
}

// Replaces the whole list. The first bone found becomes the root, but _rootBoneParent is not
// refreshed here; InitializeModule records it.
void RagdollModule::GetBones(Engine::Transform& parent)
{
    _bones.clear();
    for (ActorBone* bone : parent.GetGameObject().GetComponentsInChildren<ActorBone>(true))
        _bones.emplace_back(bone);
}

void RagdollModule::ActivePhysics()
{
    if (physicsRoot)
        SwitchSkeletonOn();
}

// A skeleton seen in the nearest band is left on, by the same rule as in DeactivateRagdoll.
void RagdollModule::DeactivatePhysics()
{
    if (physicsRoot && !SeenInNearestBand())
        physicsRoot->SetActive(false);
}

// Acts one frame after it is started and only deactivates the object through its controller; the
// ragdoll flag and bones are not touched.
Engine::Routine RagdollModule::ActivateRagdollCoroutine()
{
    co_await Engine::WaitForNextFrame{};
    if (ObjectActivityController* controller = _objectActivityController.Get())
        controller->DeactivateObject(false, false);
}
