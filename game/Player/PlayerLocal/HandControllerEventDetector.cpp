/*
 * Tests the zones around a cast point each frame and turns them into condition flags for other
 * code to read. Idle and in-front flags are rebuilt on every pass, while a jump flag is raised by
 * a routine and stays up for a fixed time. _isCanTriggerEvent links the two: an idle zone arms it
 * and a jump spends it, so the hand must return to idle before it can jump again.
 */
#include "Player/PlayerLocal/HandControllerEventDetector.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/PlayerLocal/HandIsDownTrigger.h"
#include "Player/PlayerLocal/IdleTrigger.h"
#include "Player/PlayerLocal/InFrontHandTrigger.h"
#include "Player/PlayerLocal/JumpTrigger.h"
#include "Player/PlayerLocal/PawAntiStuck.h"
#include "Player/PlayerLocal/PlayerBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HandControllerEventDetector)

void HandControllerEventDetector::Serialize(Engine::Archive& archive)
{
    archive.Field("_sphereCastPoint", _sphereCastPoint);
    archive.Field("PawAntiStuck", PawAntiStuck);
    archive.Field("_playerBody", _playerBody);
    archive.Field("_eventCollidersDetectMask", _eventCollidersDetectMask);
}

void HandControllerEventDetector::Awake()
{
    _speedometer = GetComponent<Speedometer>();
}

void HandControllerEventDetector::Update()
{
    DetectEvent();
}

bool HandControllerEventDetector::CheckPreviousPositionY() const
{
    // The drop is measured per frame, and a lower threshold makes a jump easier. A hand going from
    // 1.20 to 1.17 drops 0.03, which passes 0.025 but not 0.04; off the ground, or without a body,
    // it would need more than 1.
    float threshold = 1.0f;
    if (const PlayerBody* body = _playerBody.Get(); body != nullptr && body->IsGrounded)
        threshold = body->IsGroundedDelay ? 0.025f : 0.04f;
    return _previousHandPosition.y - GetTransform().GetPosition().y > threshold;
}

void HandControllerEventDetector::DetectEvent()
{
    const Engine::Transform* point = _sphereCastPoint.Get();
    // Without a cast point the count stays 0, so no zone is examined and no jump can start.
    int count = 0;
    if (point != nullptr)
        count = Engine::Physics::SphereCastNonAlloc(*this, point->GetPosition(), CastRadius, GetTransform().Up(),
                                                    _hoverHitsInfo, 0.0f, {_eventCollidersDetectMask});
    IsIdleConditions = false;
    IsHandInFrontConditions = false;
    if (!_hoverHitsInfo.empty())
        IsHandDownConditions = false;

    for (int i = 0; i < count; ++i)
    {
        const Engine::Transform* struck = _hoverHitsInfo[i].GetTransform();
        if (struck == nullptr)
            continue;
        const Engine::GameObject& zone = struck->GetGameObject();
        if (zone.GetComponent<IdleTrigger>() != nullptr)
        {
            // Arming happens inside the hit loop, so an idle zone listed before a jump zone allows
            // a jump in the same pass.
            _isCanTriggerEvent = true;
            IsIdleConditions = true;
        }
        if (zone.GetComponent<InFrontHandTrigger>() != nullptr)
            IsHandInFrontConditions = true;
        if (zone.GetComponent<HandIsDownTrigger>() != nullptr)
            IsHandDownConditions = true;
        const JumpTrigger* jump = zone.GetComponent<JumpTrigger>();
        const Speedometer* meter = _speedometer.Get();
        if (_isCanTriggerEvent && jump != nullptr && meter != nullptr && meter->LocalLinearSpeed() > 0.5f &&
            CheckPreviousPositionY())
        {
            // Spent before the routine starts, so a second jump zone among the remaining hits
            // cannot start another one unless an idle zone arms it again.
            _isCanTriggerEvent = false;
            StartRoutine(JumpConditionsCoolDown(jump->Direction == JumpDirection::Forward));
        }
    }
    // Stored last, because CheckPreviousPositionY needs the position from the previous pass;
    // storing it earlier would make every drop 0.
    _previousHandPosition = GetTransform().GetPosition();
}

Engine::Routine HandControllerEventDetector::JumpConditionsCoolDown(bool isForwardJump)
{
    (isForwardJump ? IsForwardJumpConditions : IsBackwardJumpConditions) = true;
    // The flag stays raised across frames so that a reader which does not run in this very frame
    // can still see the jump.
    Engine::WaitForSeconds wait(JumpConditionSeconds);
    co_await wait;
    (isForwardJump ? IsForwardJumpConditions : IsBackwardJumpConditions) = false;
}
