/*
 * Turns hits into visible damage along the connections that Start makes. Body hits reach
 * OnFullHit, which checks the impulse and hands the hit point to BruisesModule. Head hits reach
 * OnHeadHit, which raises the Hits counter of the shapes and bones near the point; ReportShape and
 * ApplyBone then turn a counter into a blend shape value or a bone offset and scale. HealShapes
 * lowers the same counters and goes through the same two methods, so growth and healing share one
 * scale.
 */
#include "Actors/Modules/Bruises/BruisesController.h"

#include "Actors/Modules/Bruises/BruisesModule.h"
#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Ragdoll/CopyBonePhysics.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(BruisesController)

void BruiseShape::Serialize(Engine::Archive& archive)
{
    // Hits is not archived: these fields are the settings, not the damage taken.
    archive.Field("_blendshape", Blendshape);
    archive.Field("_point", Point);
    archive.Field("_distance", Distance);
    archive.Field("_hitsToGrow", HitsToGrow);
}

void BruiseBone::Serialize(Engine::Archive& archive)
{
    archive.Field("_bone", Bone);
    archive.Field("_distance", Distance);
    archive.Field("_scaleRange", ScaleRange);
    archive.Field("_rotationRange", RotationRange);
    archive.Field("_hitsToGrow", HitsToGrow);
}

// The module, face and body pointers are checked for null where they are used, so an actor without
// one of them just skips that part.
void BruisesController::Construct(BruisesModule* bruisesModule, ActorPaintableContainerModule* paintableContainer,
                                  FaceBlendshapesModule* faceBlendshapes, BodyReferencesModule* bodyReferences)
{
    _bruisesModule = bruisesModule;
    _paintableContainer = paintableContainer;
    _faceFaceBlendshapes = faceBlendshapes;
    _bodyReferences = bodyReferences;
}

void BruisesController::Serialize(Engine::Archive& archive)
{
    archive.Field("_paintHitTrigger", _paintHitTrigger);
    archive.Field("_blendshapeHitTrigger", _blendshapeHitTrigger);
    archive.Field("_bruiseShapes", _bruiseShapes);
    archive.Field("_bruiseBones", _bruiseBones);
}

void BruisesController::Start()
{
    // ApplyBone scales this fixed offset, so each hit takes the bone further along one turn
    // instead of throwing it to a new angle.
    for (BruiseBone& bone : _bruiseBones)
    {
        const float x = Engine::Random::Range(-bone.RotationRange, bone.RotationRange);
        const float y = Engine::Random::Range(-bone.RotationRange, bone.RotationRange);
        const float z = Engine::Random::Range(-bone.RotationRange, bone.RotationRange);
        bone.RotationOffset = {x, y, z};
    }
    if (_bodyReferences != nullptr)
    {
        if (RagdollHitReciever* head = _bodyReferences->HeadHitReciever())
            _headConnection = head->OnHit.Subscribe([this](HitParams hit) { OnHeadHit(hit); });
        if (RagdollHitReciever* body = _bodyReferences->BodyHitReciever())
            _bodyConnection = body->OnHit.Subscribe([this](HitParams hit) { OnFullHit(hit); });
    }
    _instanceID = GetInstanceID();
}

void BruisesController::OnDestroy()
{
    // The handlers capture a plain this, so the receivers must stop calling before the object
    // goes.
    _headConnection.Reset();
    _bodyConnection.Reset();
}

void BruisesController::OnFullHit(const HitParams& hit)
{
    // A hit right at the threshold counts: with the default of 3, an impulse of 3.0 paints and one
    // of 2.9 does not.
    if (Engine::Magnitude(hit.Impulse) >= static_cast<float>(_paintHitTrigger) && _bruisesModule != nullptr)
        _bruisesModule->CreateBruise(_paintableContainer, hit.Point);
}

void BruisesController::ReportShape(const BruiseShape& shape)
{
    // Face areas name their blend shapes; the face finds each name in its own mesh.
    if (_faceFaceBlendshapes == nullptr || shape.HitsToGrow <= 0)
        return;
    // Maps the counter to a blend shape value from 0 to 100: 3 hits of 10 give t = 0.3 and a value
    // of 30.
    const float t = std::clamp(shape.Hits / static_cast<float>(shape.HitsToGrow), 0.0f, 1.0f);
    _faceFaceBlendshapes->SetBlendshapeValue(shape.Blendshape, t * 100.0f);
}

void BruisesController::ApplyBone(BruiseBone& bone)
{
    CopyBonePhysics* copier = bone.Bone.Get();
    if (copier == nullptr)
        return;
    // A HitsToGrow of zero or less gives the full effect and avoids dividing by zero; ReportShape
    // skips such a shape instead.
    const float t =
        bone.HitsToGrow > 0 ? std::clamp(bone.Hits / static_cast<float>(bone.HitsToGrow), 0.0f, 1.0f) : 1.0f;
    copier->SetRotationOffset(bone.RotationOffset * t);
    // Grows from 1, the unchanged size, towards ScaleRange: with a range of 1.5 and 4 hits of 10,
    // the scale is 1 + 0.5 * 0.4 = 1.2.
    copier->SetScale(Engine::Vector3(1.0f + (bone.ScaleRange - 1.0f) * t));
}

void BruisesController::OnHeadHit(const HitParams& hit)
{
    if (Engine::Magnitude(hit.Impulse) < static_cast<float>(_blendshapeHitTrigger))
        return;
    for (BruiseShape& shape : _bruiseShapes)
    {
        const Engine::Transform* point = shape.Point.Get();
        // Each area tests its own radius, so one hit can count on several overlapping areas, and
        // on bones as well.
        if (point == nullptr || Engine::Distance(point->GetPosition(), hit.Point) > shape.Distance)
            continue;
        // Healing can leave a fractional count, so the clamp is needed: 9.5 of 10 plus one hit
        // ends at 10, not 10.5.
        if (shape.Hits < static_cast<float>(shape.HitsToGrow))
            shape.Hits = std::clamp(shape.Hits + 1.0f, 0.0f, static_cast<float>(shape.HitsToGrow));
        ReportShape(shape);
    }
    for (BruiseBone& bone : _bruiseBones)
    {
        const CopyBonePhysics* copier = bone.Bone.Get();
        // The distance is measured from the bone that AnimBone() returns, not from the copier;
        // without that bone the entry is skipped.
        const Engine::Transform* animated = copier != nullptr ? copier->AnimBone() : nullptr;
        if (animated == nullptr || Engine::Distance(animated->GetPosition(), hit.Point) > bone.Distance)
            continue;
        if (bone.Hits < static_cast<float>(bone.HitsToGrow))
            bone.Hits = std::clamp(bone.Hits + 1.0f, 0.0f, static_cast<float>(bone.HitsToGrow));
        ApplyBone(bone);
    }
}

// Uses the caller's one radius for all shapes and bones and ignores their own Distance.
void BruisesController::HealShapes(const Engine::Vector3& point, float dynamicDistance, float healMultiplier)
{
    for (BruiseShape& shape : _bruiseShapes)
    {
        const Engine::Transform* centre = shape.Point.Get();
        if (centre == nullptr || Engine::Distance(centre->GetPosition(), point) > dynamicDistance)
            continue;
        // Stops at zero: with a multiplier of 1, a count of 2.5 drops to 1.5 and a count of 0.4 to
        // 0.
        if (shape.Hits > 0.0f)
            shape.Hits = std::clamp(shape.Hits - healMultiplier, 0.0f, static_cast<float>(shape.HitsToGrow));
        ReportShape(shape);
    }
    for (BruiseBone& bone : _bruiseBones)
    {
        const CopyBonePhysics* copier = bone.Bone.Get();
        const Engine::Transform* animated = copier != nullptr ? copier->AnimBone() : nullptr;
        if (animated == nullptr || Engine::Distance(animated->GetPosition(), point) > dynamicDistance)
            continue;
        if (bone.Hits > 0.0f)
            bone.Hits = std::clamp(bone.Hits - healMultiplier, 0.0f, static_cast<float>(bone.HitsToGrow));
        ApplyBone(bone);
    }
}

} // namespace Velmora::Actors
