#pragma once
// Moves the body by pushing off the ground with a paw, as a body slides on ice. When the paw's surface
// detector reports a touch of ground, the paw pushes for 0.01 s (a touch of the other paw ends it); while it
// pushes, the paw's offset from its controller becomes a force on the body, blended with the camera's
// forward direction when the camera already moves. The force is applied once per frame, so its effect grows
// with the frame rate. On each paw beside its spring and detector; main thread, physics step and routines.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine
class OppositePawLink;
class PawStatePoser;
class PlayerBody;
class PlayerRigidBodyHandler;
class Speedometer;
class SurfaceDetector;
class VisualHandPID;
enum class SurfaceMaterial;
enum class SurfaceType;

class MovementLikeIceCube final : public Engine::Behaviour
{
public:
    static constexpr float TouchSeconds = 0.01f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    void TouchGround(SurfaceType surfaceType, Engine::GameObject* touchObject, float speed);
    void DetouchGround(SurfaceMaterial surfaceMaterial, Engine::Vector3 target);
    // No push can start for `seconds`; nothing starts it.
    Engine::Routine BlockMove(float seconds);

    // The push of the current step, as the drag routine last left it.
    const Engine::Vector3& FrameForce() const { return _frameForce; }

    bool IsGroundTouched = false;
    float SpeedLimit = 1.7f;           // m/s of the body, at and above which nothing pushes
    float TotalSpeedMultiplier = 0.3f; // force factor per m/s of camera speed
    Engine::RoutineHandle AirDragCoroutine;
    Engine::RoutineHandle TouchTime;

private:
    float CameraSpeed() const;
    Engine::Routine DragRoutine();
    Engine::Routine TouchTimer(float time);

    float _moveForce = 1000.0f; // per metre of paw offset
    float _minimalForceCompensation = 0.0005f;
    Engine::Ref<Speedometer> _cameraSpeedometer;
    Engine::Ref<Engine::Transform> _cameraController;
    Engine::Ref<PawStatePoser> _pawStatePoser;
    Engine::Ref<PlayerBody> _playerBody;
    Engine::Ref<VisualHandPID> _pid;
    Engine::Ref<PlayerRigidBodyHandler> _playerRigidBodyHandler;
    Engine::Vector3 _frameForce{0.0f};
    Engine::Ref<OppositePawLink> _oppositePaw;
    Engine::Ref<SurfaceDetector> _surfaceDetector;
    Engine::ScopedConnection _touchConnection;
    Engine::ScopedConnection _detouchConnection;
};
