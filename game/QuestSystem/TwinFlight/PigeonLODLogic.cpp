/*
 * Turns culling events into one of three looks: close, far or not drawn. OnCullingStateChanged
 * picks the look and Cull, ActivateCloseRenderer or ActivateFarRenderer applies it through
 * SetRenderers, along with the animator. The close look also registers AnimateEyes with the update
 * service, and the far look removes it; _isAnimatingEyes keeps that registration single. Construct
 * must run before the first close look, or the eyes stay still.
 */
#include "QuestSystem/TwinFlight/PigeonLODLogic.h"

#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PigeonLODLogic)

void PigeonLODLogic::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void PigeonLODLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("IsUpdating", IsUpdating);
    archive.Field("_closeRenderer", _closeRenderer);
    archive.Field("_farRenderer", _farRenderer);
    archive.Field("_closeForm", _closeForm);
    archive.Field("_farForm", _farForm);
    archive.Field("_animator", _animator);
    archive.Field("_cullingOcclude", _cullingOcclude);
    archive.Field("_leftEye", _leftEye);
    archive.Field("_rightEye", _rightEye);
    archive.Field("_leftEyeRef", _leftEyeRef);
    archive.Field("_rightEyeRef", _rightEyeRef);
    archive.Field("_eyesRotationLimits", _eyesRotationLimits);
    archive.Field("_eyesDirChangeRange", _eyesDirChangeRange);
    archive.Field("_eyeOffset", _eyeOffset);
}

void PigeonLODLogic::Awake()
{
    // The search covers inactive children as well (true), so a look that starts switched off is
    // still found.
    if (!_closeRenderer)
        _closeRenderer = GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    // Without a named far form the first plain mesh is the far look; with one, it is that form's own mesh.
    if (!_farRenderer)
        _farRenderer = _farForm ? _farForm->GetComponentInChildren<Engine::MeshRenderer>(true)
                                : GetComponentInChildren<Engine::MeshRenderer>(true);
    _idleStateHashName = Engine::Animator::StringToHash("Idle");
    if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
        _mainCamera = &camera->GetTransform();
    // Two copies are kept: the running rotation, which AnimateEyes moves on, and the initial one,
    // which the far look puts back.
    if (_leftEye)
        _leftEyeRotation = _initialLeftEyeRotation = _leftEye->GetRotation();
    if (_rightEye)
        _rightEyeRotation = _initialRightEyeRotation = _rightEye->GetRotation();
    // The seed comes from the pigeon's position, so the same place gives the same sequence of
    // glances; the lowest bit is forced on, so the seed is never 0.
    _random.seed(VLM::Utilities::PlacementSeed(GetTransform().GetPosition()) | 1u);
}

void PigeonLODLogic::OnEnable()
{
    if (ColorCullingOcclude* occlude = _cullingOcclude.Get())
        _cullingConnection = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& event)
                                                                      { OnCullingStateChanged(event); });
}

void PigeonLODLogic::OnDisable()
{
    _cullingConnection.Reset();
}

void PigeonLODLogic::OnDestroy()
{
    // The registered update captures this, so it has to be gone before the component is.
    StopEyes();
}

void PigeonLODLogic::SetRenderers(bool close, bool far)
{
    if (_closeRenderer)
        _closeRenderer->SetEnabled(close);
    if (_farRenderer)
        _farRenderer->SetEnabled(far);
    if (_closeForm)
        _closeForm->SetActive(close);
    if (_farForm)
        _farForm->SetActive(far);
}

void PigeonLODLogic::OnCullingStateChanged(const ColorCullingEvent& event)
{
    // While frozen, events are dropped and not stored: after SetUpdating(true) the look changes
    // with the next event that asks for it.
    if (!IsUpdating)
        return;
    // The order of the branches matters. Going out of sight at distance 1 or more culls, even if
    // the distance did not change. Next, an unchanged distance is ignored unless the pigeon has
    // just come into view: 1 to 1 with hasBecomeVisible goes on to the far look, without it
    // nothing happens. A move from 1 to 0 brings the close look, and one from 0 to 1 the far look.
    // At distance 0 the pigeon is not culled.
    if (event.currentDistance >= 1 && event.hasBecomeInvisible)
        Cull();
    else if (event.currentDistance == event.previousDistance && !event.hasBecomeVisible)
        return;
    else if (event.currentDistance == 0 && !_isCloseRendererActive)
        ActivateCloseRenderer();
    else if (event.currentDistance >= 1)
        ActivateFarRenderer();
}

void PigeonLODLogic::Cull()
{
    SetRenderers(false, false);
    if (_animator)
        _animator->SetEnabled(false);
    // Cleared so that a later event at distance 0 can bring the close look back.
    _isCloseRendererActive = false;
}

void PigeonLODLogic::ActivateCloseRenderer()
{
    _isCloseRendererActive = true;
    SetRenderers(true, false);
    if (_animator)
    {
        _animator->Play(_idleStateHashName);
        _animator->SetEnabled(true);
    }
    OnCloseLODEnabled.Invoke();
    // Coming back from a cull, the eyes may still be registered; the flag prevents a second
    // registration.
    if (!_isAnimatingEyes && _persistentUpdateService != nullptr && _updateHandle)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Late, [this](float dt) { AnimateEyes(dt); }, *_updateHandle, false);
        _isAnimatingEyes = true;
    }
}

void PigeonLODLogic::ActivateFarRenderer()
{
    _isCloseRendererActive = false;
    SetRenderers(false, true);
    if (_animator)
        _animator->SetEnabled(false);
    OnFarLODEnabled.Invoke();
    if (_isAnimatingEyes)
    {
        // The eye update is removed first, then both eyes return to the rotations noted in Awake,
        // so the next close look starts from rest.
        StopEyes();
        if (_leftEye)
            _leftEye->SetRotation(_leftEyeRotation = _initialLeftEyeRotation);
        if (_rightEye)
            _rightEye->SetRotation(_rightEyeRotation = _initialRightEyeRotation);
    }
}

void PigeonLODLogic::StopEyes()
{
    if (_isAnimatingEyes && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
    _isAnimatingEyes = false;
}

void PigeonLODLogic::SetUpdating(bool isUpdating)
{
    if (isUpdating == IsUpdating)
        return;
    IsUpdating = isUpdating;
    if (isUpdating)
        return;
    // Freezing shows the close look directly: no LOD event is sent, the eyes are not registered
    // here and _isCloseRendererActive keeps its value.
    SetRenderers(true, false);
    if (_animator)
        _animator->SetEnabled(true);
}

void PigeonLODLogic::AnimateEyes(float deltaTime)
{
    // The timer starts at 0, so the first pass picks a target at once; with the default range it
    // is then held for 1 to 3 seconds.
    if (_eyeDirTimer <= 0.0f)
    {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        Engine::Vector3 jitter;
        // Points are drawn from a cube and those outside the unit sphere thrown away, which
        // spreads the jitter evenly through the ball. About 52% of draws are kept, so two are
        // usually enough.
        do
            jitter = Engine::Vector3(unit(_random), unit(_random), unit(_random));
        while (glm::dot(jitter, jitter) > 1.0f);
        // Without a main camera the eyes look at a point one unit ahead of the pigeon.
        const Engine::Vector3 eye = _mainCamera ? _mainCamera->GetPosition() - _mainCamera->Forward() * 0.072f
                                                : GetTransform().GetPosition() + GetTransform().Forward();
        _currentEyeTarget = eye + jitter * _eyeOffset;
        // The distribution needs its lower bound first, so a range entered as (3, 1) still works
        // as 1 to 3.
        std::uniform_real_distribution<float> wait(std::min(_eyesDirChangeRange.x, _eyesDirChangeRange.y),
                                                   std::max(_eyesDirChangeRange.x, _eyesDirChangeRange.y));
        _eyeDirTimer = wait(_random);
    }
    auto turn = [this, deltaTime](Engine::Transform* eye, Engine::Transform* reference, Engine::Quaternion& rotation)
    {
        if (eye == nullptr || reference == nullptr)
            return;
        Engine::Vector3 dir = _currentEyeTarget - eye->GetPosition();
        const float length = glm::length(dir);
        // An eye sitting on its target has no direction; a zero vector avoids dividing by almost
        // nothing.
        dir = length < 0.00001f ? Engine::Vector3(0.0f) : dir / length;
        const Engine::Vector3 clamped = VLM::Utilities::ClampDirection(dir, reference->Forward(), _eyesRotationLimits);
        const Engine::Quaternion goal = Engine::LookRotation(clamped);
        // The turn goes on from the rotation stored in the last pass, not from the eye's present
        // one, so whatever else moves the eye in between does not set it back. At 60 passes a
        // second one pass turns it by at most 200 / 60, about 3.3 degrees.
        eye->SetRotation(Engine::RotateTowards(rotation, goal, EyeTurnSpeed * deltaTime));
        rotation = eye->GetRotation();
    };
    turn(_leftEye.Get(), _leftEyeRef.Get(), _leftEyeRotation);
    turn(_rightEye.Get(), _rightEyeRef.Get(), _rightEyeRotation);
    _eyeDirTimer -= deltaTime;
}
