/*
 * Turns both eyes toward a target within angular limits and blinks at random intervals, but only
 * while the body is visible. Construct supplies the services, Start subscribes to the culling
 * events, and those events register or remove the late tick and start or stop the blink loop. Each
 * tick aims, limits, offsets and then smooths each eye, with the smoothed rotation kept in
 * _rotations between ticks. Blinks run separately as tweens on the face blendshapes.
 */
#include "Actors/Modules/Attention/EyesModule.h"

#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(EyesModule)

namespace
{
// Wraps an angle into -180 up to but not including 180. The inner fmod keeps the sign of its
// input, so 360 is added before the second: 350 gives -10, and -190 gives 170.
float Wrap180(float degrees)
{
    return std::fmod(std::fmod(degrees + 180.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
}
} // namespace

EyesModule::~EyesModule()
{
    // The blink tweens capture this module and would call into it after its destruction.
    _blinkAnim.Kill();
}

void EyesModule::Construct(BodyReferencesModule& bodyReferences, FaceBlendshapesModule& faceBlendshapes,
                           PersistentUpdateService& persistentUpdateService)
{
    _bodyReferences = &bodyReferences;
    _faceBlendshapesModule = &faceBlendshapes;
    _persistentUpdateService = &persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
    // Seeds the smoothing with the eyes' present rotations, so the first tick eases away from
    // them.
    for (Engine::Transform* eye : {bodyReferences.LeftEyeTransform(), bodyReferences.RightEyeTransform()})
        if (eye != nullptr)
            _rotations[eye] = eye->GetRotation();
}

void EyesModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_eyeDirectionCoef", _eyeDirectionCoef);
    archive.Field("_lerpSpeed", _lerpSpeed);
    archive.Field("_rotationOffset", _rotationOffset);
    archive.Field("_rotationMin", _rotationMin);
    archive.Field("_rotationMax", _rotationMax);
    archive.Field("_blinkTime", _blinkTime);
    archive.Field("_blinkPeriodMin", _blinkPeriodMin);
    archive.Field("_blinkPeriodMax", _blinkPeriodMax);
    archive.Field("_target", _target);
    archive.Field("_setupTargetAtStart", _setupTargetAtStart);
}

void EyesModule::Start()
{
    // A target already set takes precedence; the main camera only fills an empty one.
    if (_setupTargetAtStart && !_target)
        if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
            _target = &camera->GetTransform();
    // Subscribing needs _bodyReferences, which Construct sets together with the update service and
    // handle, so the culling handler can use those without checking them.
    if (_bodyReferences != nullptr)
        if (ColorCullingOcclude* occlude = _bodyReferences->ColorCullingOcclude())
            _cullingConnection = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                          { OnCullingStateChanged(e); });
}

void EyesModule::OnDestroy()
{
    _cullingConnection.Reset();
    // The service holds a callback to this module, so it has to be removed if the body is still
    // visible at destruction.
    if (_isUpdateRegistered && _persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
    _isUpdateRegistered = false;
}

// _isUpdateRegistered pairs each registration with one removal; repeated events of the same kind
// add no second tick or blink loop.
void EyesModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    if (e.hasBecomeVisible && !_isUpdateRegistered)
    {
        _isUpdateRegistered = true;
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Late, [this](float delta) { LateTick(delta); }, *_updateHandle, false);
        _blinkCoroutine = StartRoutine(BlinkCoroutine());
    }
    else if (e.hasBecomeInvisible && _isUpdateRegistered)
    {
        _isUpdateRegistered = false;
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
        StopRoutine(_blinkCoroutine);
        _blinkCoroutine = {};
    }
}

void EyesModule::ToggleForceEyesClose(bool close)
{
    _forceOpen = !close;
    _forceClosed = close;
    // A running blink would go on writing its own values over the closed eyes. Later blinks are
    // refused by the _forceClosed test in Blink.
    if (close)
        _blinkAnim.Kill();
    if (_faceBlendshapesModule != nullptr)
        _faceBlendshapesModule->SetBlink(close ? 100.0f : 0.0f);
}

void EyesModule::Blink()
{
    if (_forceClosed)
        return;
    // Caps the whole blink at the shortest gap between blinks: a blink time of 0.2 with a minimum
    // period of 0.1 closes in 0.05 s and opens in 0.05 s.
    float half = std::min(_blinkTime, _blinkPeriodMin) * 0.5f;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    auto blink = [this](float v)
    {
        if (_faceBlendshapesModule != nullptr)
            _faceBlendshapesModule->SetBlink(v);
    };
    // A blink still running is dropped, and the new one starts again from open.
    _blinkAnim.Kill();
    _blinkAnim = tweens.CreateSequence();
    _blinkAnim.Append(tweens.Value(0.0f, 100.0f, half, blink).SetEase(Engine::Ease::Linear));
    _blinkAnim.Append(tweens.Value(100.0f, 0.0f, half, blink).SetEase(Engine::Ease::Linear));
    _blinkAnim.Play();
}

Engine::Routine EyesModule::BlinkCoroutine()
{
    // Has no end of its own and relies on StopRoutine. The wait comes first, so the eyes do not
    // blink the moment the body appears.
    for (;;)
    {
        Engine::WaitForSeconds wait(Engine::Random::Range(_blinkPeriodMin, _blinkPeriodMax));
        co_await wait;
        Blink();
    }
}

void EyesModule::LateTick(float delta)
{
    Engine::Transform* left = _bodyReferences->LeftEyeTransform();
    Engine::Transform* right = _bodyReferences->RightEyeTransform();
    // Aiming uses the midpoint between the eyes, so with one eye missing neither is turned.
    if (left == nullptr || right == nullptr)
        return;
    _eyesAveragePoint = (left->GetPosition() + right->GetPosition()) * 0.5f;
    UpdateEye(*left, delta);
    UpdateEye(*right, delta);
}

void EyesModule::UpdateEye(Engine::Transform& eye, float delta)
{
    Engine::Vector3 a, b;
    if (Engine::Transform* target = _target.Get())
    {
        a = target->GetPosition() - _eyesAveragePoint;
        b = target->GetPosition() - eye.GetPosition();
    }
    else
        a = b = eye.GetParent() != nullptr ? eye.GetParent()->Forward() : Engine::Vectors::Forward;
    // Blends between parallel and converging eyes. At 0 both use the direction from the midpoint;
    // at 1 each aims from its own position. With the left eye 0.03 left of the midpoint and a
    // target 1 straight ahead, 0.5 gives that eye a sideways part of 0.015.
    Engine::Vector3 direction = a + (b - a) * Engine::Mathf::Clamp01(_eyeDirectionCoef);
    eye.SetRotation(Engine::LookRotation(direction + Engine::Vectors::Up * 0.001f, Engine::Vectors::Up));
    Engine::Vector3 euler = eye.GetLocalEulerAngles();
    // The limits are signed and relative to the eye's parent. Without the wrap an angle of 350,
    // meaning -10, would be clamped to the upper limit.
    euler = Engine::Vector3(std::clamp(Wrap180(euler.x), _rotationMin.x, _rotationMax.x),
                            std::clamp(Wrap180(euler.y), _rotationMin.y, _rotationMax.y),
                            std::clamp(Wrap180(euler.z), _rotationMin.z, _rotationMax.z));
    eye.SetLocalEulerAngles(euler);
    // Applied after the clamp and in the eye's own axes, so the limits hold for the gaze before
    // the offset.
    eye.SetRotation(eye.GetRotation() * Engine::Euler(_rotationOffset));
    // The transform now holds the goal, so the previous smoothed rotation has to come from the
    // map. An eye without an entry starts at its goal and does not swing toward it.
    auto [it, added] = _rotations.try_emplace(&eye, eye.GetRotation());
    // Smoothing is done on world rotations, and the goal is reached in one tick once delta ×
    // _lerpSpeed is 1 or more.
    it->second = Engine::Slerp(it->second, eye.GetRotation(), Engine::Mathf::Clamp01(delta * _lerpSpeed));
    eye.SetRotation(it->second);
}

// Sets world rotations and leaves _rotations alone, so while the tick is registered the next one
// continues from the stored values.
void EyesModule::ResetEyesDirection()
{
    for (Engine::Transform* eye : {_bodyReferences->LeftEyeTransform(), _bodyReferences->RightEyeTransform()})
        if (eye != nullptr)
            eye->SetRotation(Engine::Euler(_rotationOffset));
}

} // namespace Velmora::Actors
