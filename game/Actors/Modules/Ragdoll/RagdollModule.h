#pragma once
// Switches its actor between animation (kinematic bones that the mixer drives) and ragdoll (animator off,
// bones simulated, skeleton detached, the actor's body dragged along under the root bone), within the call.
// Keeps the physical skeleton active only in ragdoll or while the actor is seen in the nearest distance
// band. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
} // namespace Velmora::Actors
class ActorBone;
class BlendollMixer;
class ColorCullingOcclude;
struct ColorCullingEvent;
class ImposterModule;
class ObjectActivityController;
class PersistentUpdateService;

class RagdollModule final : public Velmora::Actors::ActorModuleOf<RagdollModule>
{
public:
    ~RagdollModule() override;

    void Construct(Velmora::Actors::BodyReferencesModule& bodyReferencesModule, ImposterModule& imposterModule,
                   PersistentUpdateService& persistentUpdateService);
    void InitializeModule() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsRagdoll() const { return _isRagdoll; }
    BlendollMixer* GetBlendollMixer() const { return _blendollMixer.Get(); }
    Engine::Rigidbody* RootBone() const;
    const std::vector<Engine::Ref<ActorBone>>& Bones() const { return _bones; }

    void ActivateRagdoll();
    void DeactivateRagdoll();
    // An explosion-style impulse on every bone: falls off with distance, nothing beyond `radius`.
    void ApplyBodyImpulse(float impulse, const Engine::Vector3& position, float radius);
    void GetBones(Engine::Transform& parent);
    void ActivePhysics();
    void DeactivatePhysics();
    Engine::Routine ActivateRagdollCoroutine();

private:
    bool SeenInNearestBand() const;
    // Switches the physical skeleton on, its bones placed on the animated pose first.
    void SwitchSkeletonOn();
    void SyncActorToRagdoll(float delta);
    void OnCullingStateChanged(const ColorCullingEvent& e);
    void ReleaseHeldBone(ActorBone& bone);
    void DropHeldBoneListeners();

    bool _isRagdoll = false;
    Engine::Ref<Velmora::Actors::AnimatorModule> _animator;
    Engine::Ref<Engine::GameObject> physicsRoot;
    Engine::Ref<BlendollMixer> _blendollMixer;
    Engine::Ref<ColorCullingOcclude> colorCullingOcclude;
    std::vector<Engine::Ref<ActorBone>> _bones;
    Engine::Ref<ObjectActivityController> _objectActivityController;
    Engine::Ref<Engine::Transform> _rootBoneParent;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    ImposterModule* _imposterModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _cullingConnection;
    // Bones the paw held when the ragdoll started: each turns dynamic when it is let go.
    struct HeldBone
    {
        Engine::Ref<ActorBone> Bone;
        Engine::ScopedConnection Connection;
    };
    std::vector<HeldBone> _heldBones;
};
