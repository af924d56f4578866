/*
 * Turns a paw's touch of the ground into a short push on the player's body. The surface detector's
 * events reach TouchGround and DetouchGround, which open and close the push through
 * IsGroundTouched; while it is open, FixedUpdate computes _frameForce from the paw's offset, and
 * DragRoutine scales that force and applies it once per frame. The two paws share one push: a new
 * touch ends the other paw's through the opposite paw link.
 */
#include "Player/PlayerLocal/MovementLikeIceCube.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/PlayerLocal/OppositePawLink.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/PlayerBody.h"
#include "Player/PlayerLocal/PlayerRigidBodyHandler.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceTypes.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MovementLikeIceCube)

void MovementLikeIceCube::Serialize(Engine::Archive& archive)
{
    archive.Field("IsGroundTouched", IsGroundTouched);
    archive.Field("_moveForce", _moveForce);
    archive.Field("_minimalForceCompensation", _minimalForceCompensation);
    archive.Field("SpeedLimit", SpeedLimit);
    archive.Field("TotalSpeedMultiplier", TotalSpeedMultiplier);
    archive.Field("_cameraSpeedometer", _cameraSpeedometer);
    archive.Field("_cameraController", _cameraController);
    archive.Field("_pawStatePoser", _pawStatePoser);
    archive.Field("_playerBody", _playerBody);
}

void MovementLikeIceCube::Awake()
{
    _pid = GetComponent<VisualHandPID>();
    // The drag handler is looked up once, on the object of the spring's rigidbody. That body must
    // already be assigned here; otherwise the handler stays empty and touches leave the drag as it
    // is.
    if (const VisualHandPID* pid = _pid.Get())
        if (const Engine::Rigidbody* body = pid->PlayerRigidbody.Get())
            _playerRigidBodyHandler = body->GetGameObject().GetComponent<PlayerRigidBodyHandler>();
    _oppositePaw = GetComponent<OppositePawLink>();
    _surfaceDetector = GetComponent<SurfaceDetector>();
}

void MovementLikeIceCube::OnEnable()
{
    SurfaceDetector* detector = _surfaceDetector.Get();
    if (detector == nullptr)
        return;
    // Both callbacks capture this component, so the connections are kept as members and dropped in
    // OnDisable; a disabled paw gets no touches.
    _touchConnection = detector->OnTouchForMove.Subscribe(
        [this](SurfaceType type, Engine::GameObject* touched, float speed) { TouchGround(type, touched, speed); });
    _detouchConnection = detector->OnDetouchForMove.Subscribe([this](SurfaceMaterial material, Engine::Vector3 point)
                                                              { DetouchGround(material, point); });
}

void MovementLikeIceCube::OnDisable()
{
    _touchConnection.Reset();
    _detouchConnection.Reset();
}

void MovementLikeIceCube::Start()
{
    StartRoutine(DragRoutine());
}

// A missing meter counts as a camera at rest: FixedUpdate then uses the paw's offset alone, and
// the drag routine applies just the minimal compensation.
float MovementLikeIceCube::CameraSpeed() const
{
    const Speedometer* meter = _cameraSpeedometer.Get();
    return meter != nullptr ? meter->WorldLinearSpeed() : 0.0f;
}

void MovementLikeIceCube::TouchGround(SurfaceType surfaceType, Engine::GameObject* /*touchObject*/, float /*speed*/)
{
    PawStatePoser* poser = _pawStatePoser.Get();
    if (poser != nullptr)
        poser->SetPawPoseTouch();
    // The touch pose is set for any surface, but only ground with the claws hidden starts a push.
    // A paw without a poser counts as having its claws hidden.
    const bool clawsOut = poser != nullptr && poser->CurrentClawState != ClawState::Hided;
    if (surfaceType != SurfaceType::Ground || clawsOut)
        return;
    // An older timer of this paw must go first, or its end would clear the flag in the middle of
    // the new push.
    StopRoutine(TouchTime);
    // Only one paw pushes at a time.
    if (const OppositePawLink* link = _oppositePaw.Get())
        if (MovementLikeIceCube* other = link->Movement.Get(); other != nullptr && other->TouchTime)
        {
            // Stopping the timer keeps it from reaching the line that clears its flag, so the flag
            // is cleared by hand; otherwise the other paw would go on pushing.
            other->StopRoutine(other->TouchTime);
            other->IsGroundTouched = false;
        }
    TouchTime = StartRoutine(TouchTimer(TouchSeconds));
    if (PlayerRigidBodyHandler* handler = _playerRigidBodyHandler.Get())
        handler->EnableMoveActionDrag();
}

void MovementLikeIceCube::DetouchGround(SurfaceMaterial /*surfaceMaterial*/, Engine::Vector3 /*target*/)
{
    if (PawStatePoser* poser = _pawStatePoser.Get())
        poser->SetPawPoseIdle();
    // The timer may still be running; all it has left to do is clear the same flag.
    IsGroundTouched = false;
}

Engine::Routine MovementLikeIceCube::TouchTimer(float time)
{
    IsGroundTouched = true;
    Engine::WaitForSeconds wait(time);
    co_await wait;
    IsGroundTouched = false;
}

Engine::Routine MovementLikeIceCube::BlockMove(float seconds)
{
    while (seconds > 0.0f)
    {
        seconds -= GetRuntime().GetTime().DeltaTime();
        IsGroundTouched = false;
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
}

void MovementLikeIceCube::FixedUpdate()
{
    if (!IsGroundTouched)
        return;
    const VisualHandPID* pid = _pid.Get();
    const Engine::Transform* controller = pid != nullptr ? pid->HandController.Get() : nullptr;
    if (controller == nullptr)
        return;
    // The vector points from the controller to the paw, so a paw held up by the ground while the
    // controller goes lower gives an upward push. Height counts a quarter: with a move force of
    // 1000, an offset of (0.03, 0.16, 0) gives v = (30, 40, 0).
    const Engine::Vector3 d = GetTransform().GetPosition() - controller->GetPosition();
    const Engine::Vector3 v(d.x * _moveForce, d.y * _moveForce * 0.25f, d.z * _moveForce);
    // For that v the magnitude is 50. A slow camera gives (120, 160, 0); a fast one facing +z
    // gives 1.5 * (9, 12, 35) = (13.5, 18, 52.5). The clamp keeps the share along the camera
    // between 10.5 and 105, however small or large the offset is.
    const float c = Engine::Mathf::Clamp(Engine::Magnitude(v), 10.0f, 100.0f);
    const Engine::Transform* camera = _cameraController.Get();
    if (CameraSpeed() > 0.5f && camera != nullptr)
        _frameForce = 1.5f * (0.3f * v + 0.7f * c * camera->Forward());
    else
        _frameForce = 4.0f * v;
}

// Runs from Start on and resolves the spring and body anew each frame, so a missing body just
// means no force in that frame.
Engine::Routine MovementLikeIceCube::DragRoutine()
{
    for (;;)
    {
        const VisualHandPID* pid = _pid.Get();
        Engine::Rigidbody* body = pid != nullptr ? pid->PlayerRigidbody.Get() : nullptr;
        if (IsGroundTouched && body != nullptr && Engine::Magnitude(body->GetVelocity()) < SpeedLimit)
        {
            const float cameraSpeed = CameraSpeed();
            // The push fades as the camera gets faster: with a limit of 1.7 it is full at rest,
            // 0.6 at 0.85 and zero from 2.125 up. Without the clamp a faster camera would reverse
            // the force.
            const float t =
                SpeedLimit != 0.0f ? Engine::Mathf::Clamp01(1.0f - cameraSpeed / (1.25f * SpeedLimit)) : 0.0f;
            // The faded force is stored back, so a second frame before the next physics step fades
            // it again: 0.6, then 0.36.
            _frameForce = _frameForce * t;
            // At a camera speed of 0.85 the default factors give 0.85 * 0.3 + 0.0005 = 0.2555. The
            // small constant is what still pushes when the camera is at rest.
            body->AddForce(_frameForce * (cameraSpeed * TotalSpeedMultiplier + _minimalForceCompensation),
                           Engine::ForceMode::Force);
        }
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
}
