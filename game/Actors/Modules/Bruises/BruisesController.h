#pragma once
// Shows the blows an actor takes: a hard body hit paints a bruise where it landed; a hard head hit counts
// on the face areas and swelling bones near it, each growing one step per hit up to its limit (a bone
// scales up and turns, a face area's blend shape rises). Listens to the actor's head and body hit
// receivers from its start. Main thread only.

#include "Actors/Modules/Emotions/FaceBlendshapes.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{
class Transform;
}
class ActorPaintableContainerModule;
class CopyBonePhysics;

namespace Velmora::Actors
{

class BodyReferencesModule;
class BruisesModule;
class FaceBlendshapesModule;

// A face area: head hits within `Distance` metres of `Point` count on it, `HitsToGrow` for the full effect.
struct BruiseShape
{
    FaceBlendshapes Blendshape = FaceBlendshapes::None;
    Engine::Ref<Engine::Transform> Point;
    float Distance = 0.1f;
    int HitsToGrow = 10;
    float Hits = 0.0f;

    void Serialize(Engine::Archive& archive);
};

// A swelling bone: at the full effect its copier scales it by `ScaleRange` and turns it by
// `RotationOffset` (degrees, drawn once per start within ±`RotationRange` on each axis).
struct BruiseBone
{
    Engine::Ref<CopyBonePhysics> Bone;
    float Distance = 0.1f;
    float ScaleRange = 1.5f;
    float RotationRange = 30.0f;
    int HitsToGrow = 10;
    float Hits = 0.0f;
    Engine::Vector3 RotationOffset{0.0f};

    void Serialize(Engine::Archive& archive);
};

class BruisesController final : public Engine::Behaviour
{
public:
    void Construct(BruisesModule* bruisesModule, ActorPaintableContainerModule* paintableContainer,
                   FaceBlendshapesModule* faceBlendshapes, BodyReferencesModule* bodyReferences);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnHeadHit(const HitParams& hit);
    void OnFullHit(const HitParams& hit);
    // Takes `healMultiplier` hits off the areas and bones within `dynamicDistance` of `point`.
    void HealShapes(const Engine::Vector3& point, float dynamicDistance, float healMultiplier);

    const std::vector<BruiseShape>& Shapes() const { return _bruiseShapes; }
    const std::vector<BruiseBone>& Bones() const { return _bruiseBones; }

private:
    void ReportShape(const BruiseShape& shape);
    static void ApplyBone(BruiseBone& bone);

    int _paintHitTrigger = 3;
    int _blendshapeHitTrigger = 4;
    std::vector<BruiseShape> _bruiseShapes;
    std::vector<BruiseBone> _bruiseBones;
    int _instanceID = 0;
    BruisesModule* _bruisesModule = nullptr;
    ActorPaintableContainerModule* _paintableContainer = nullptr;
    FaceBlendshapesModule* _faceFaceBlendshapes = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    Engine::ScopedConnection _headConnection;
    Engine::ScopedConnection _bodyConnection;
};

} // namespace Velmora::Actors
