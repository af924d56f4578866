/*
 * Turns the head's height into a capsule height on each physics step. Awake samples the body
 * capsule and derives the band limits; each FixedUpdate then passes head height and speed through
 * TargetHeight and writes the result to the body and belly capsules. The result uses nothing from
 * the previous step, so the corrections do not pile up. The landing animation works apart from
 * this: it tweens the move rig and leaves the capsules alone.
 */
#include "Player/PlayerLocal/HeightChanger.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/LocomotionRig.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(HeightChanger)

void HeightChanger::Serialize(Engine::Archive& archive)
{
    archive.Field("IsLandAnimatePlaying", IsLandAnimatePlaying);
    archive.Field("IsHightByHead", IsHightByHead);
    archive.Field("_locomotionRig", _locomotionRig);
    archive.Field("_moveRig", _moveRig);
    archive.Field("_rawRig", _rawRig);
    archive.Field("_physRig", _physRig);
    archive.Field("_locomotion", _locomotion);
    archive.Field("_speedometer", _speedometer);
    archive.Field("landVelocityRange", landVelocityRange);
    Engine::CurveField(archive, "landHeadMoveCurve", landHeadMoveCurve);
    Engine::CurveField(archive, "goDownCurve", goDownCurve);
    Engine::CurveField(archive, "goUpCurve", goUpCurve);
    archive.Field("headMoveSpeed", headMoveSpeed);
    archive.Field("headRotationMaxAngle", headRotationMaxAngle);
}

// The base height has to be read here, before the first physics step: SetHeight resizes the same
// capsule, so a later reading would take an adjusted height as the base. A capsule of 1.6 gives a
// band of 0.8 to 1.92. Without a rig or body collider all three heights are 0.
void HeightChanger::Awake()
{
    const Velmora::VR::Locomotion::LocomotionRig* rig = _locomotionRig.Get();
    const Engine::CapsuleCollider* body = rig != nullptr ? rig->BodyCollider() : nullptr;
    BaseHeight = body != nullptr ? body->GetHeight() : 0.0f;
    MaxHeight = 1.2f * BaseHeight;
    MinHeight = 0.5f * BaseHeight;
    _calmEnvelope = 0.1f;
    const Engine::Transform* head = rig != nullptr ? rig->Head() : nullptr;
    _envelopeCenter = head != nullptr ? 2.0f * head->GetLocalPosition().y : 0.0f;
}

// The tweens belong to the runtime's manager, not to this component, so a landing still playing is
// ended here.
void HeightChanger::OnDestroy()
{
    if (_landSequence.IsActive())
        _landSequence.Kill();
}

float HeightChanger::CurrentHeight() const
{
    const Velmora::VR::Locomotion::LocomotionRig* rig = _locomotionRig.Get();
    const Engine::CapsuleCollider* body = rig != nullptr ? rig->BodyCollider() : nullptr;
    return body != nullptr ? body->GetHeight() : 0.0f;
}

// With a base of 1.0 (band 0.5 to 1.2), a head at 0.3 doubles to 0.6: not following the head gives
// 0.72, moving at 1 or faster gives 0.66, and slower keeps 0.6. Out of the band only half the
// excess is removed, so the result may still lie outside it: 0.4 becomes 0.45 and 1.4 becomes 1.3.
float HeightChanger::TargetHeight(float headLocalY, float speed) const
{
    float h = 2.0f * headLocalY;
    if (!IsHightByHead)
        return h + (BaseHeight - h) * 0.3f;
    if (speed >= 1.0f)
        return h + (BaseHeight - h) * 0.15f;
    if (h < MinHeight)
        return h + (MinHeight - h) * 0.5f;
    if (h > MaxHeight)
        return h + (MaxHeight - h) * 0.5f;
    return h;
}

void HeightChanger::FixedUpdate()
{
    SetHeight();
}

void HeightChanger::SetHeight()
{
    Velmora::VR::Locomotion::LocomotionRig* rig = _locomotionRig.Get();
    const Engine::Transform* head = rig != nullptr ? rig->Head() : nullptr;
    // A head implies a rig, so the capsule loop below can use the rig unchecked. Without a head
    // the capsules keep their last height.
    if (head == nullptr)
        return;
    // A meter that has not measured yet reads 0, which is the slow rule, as no reading is.
    const Speedometer* meter = _speedometer.Get();
    const float h = TargetHeight(head->GetLocalPosition().y, meter != nullptr ? meter->WorldLinearSpeed() : -1.0f);
    // A capsule is resized only when its height really changes: a resize rebuilds its shape.
    for (Engine::CapsuleCollider* capsule : {rig->BodyCollider(), rig->BellyCollider()})
        if (capsule != nullptr && !Engine::Mathf::Approximately(capsule->GetHeight(), h))
            capsule->SetHeight(h);
}

void HeightChanger::AnimateLand(const Engine::Vector3& fallVelocity, float /*previousLandTime*/)
{
    Engine::Transform* moveRig = _moveRig.Get();
    const Engine::Transform* rawRig = _rawRig.Get();
    if (fallVelocity.y > -0.5f || moveRig == nullptr || rawRig == nullptr)
        return;
    const Engine::Vector3 p = rawRig->GetLocalPosition();
    const Engine::Vector3 d(p.x, p.y - 0.03f * fallVelocity.y, p.z);
    // The tweens outlive this call, so they hold a reference and resolve it on each write; once
    // the move rig is gone the write does nothing.
    const Engine::Ref<Engine::Transform> target = moveRig;
    auto place = [target](Engine::Vector3 point)
    {
        if (Engine::Transform* t = target.Get())
            t->SetLocalPosition(point);
    };
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Tween down = tweens.FromTo([p] { return p; }, place, p, d, 0.1f)
                             .SetEase([curve = goDownCurve](float t) { return curve.Evaluate(t); });
    Engine::Tween up = tweens.FromTo([d] { return d; }, place, d, p, 0.3f)
                           .SetEase([curve = goUpCurve](float t) { return curve.Evaluate(t); });
    // The two tweens run one after the other, 0.1 s and then 0.3 s, advanced with the physics
    // step. The second ends on the raw rig's local position as it was when the landing began.
    _landSequence = tweens.CreateSequence();
    _landSequence.Append(down).Append(up).SetUpdate(Engine::TweenUpdateType::Fixed);
}
