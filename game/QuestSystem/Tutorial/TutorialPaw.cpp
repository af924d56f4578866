/*
 * Moves its own transform to each pose the spline animator publishes, and on each tick turns the
 * animator's normalized time into a fade of the material's alpha near either end of the path.
 * Construct has to run before Awake, which registers the tick only if the service and handle
 * exist. One flag per fade direction keeps a tick from starting a fade that is already running.
 */
#include "QuestSystem/Tutorial/TutorialPaw.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "NPC/Splines/SplineAnimateModified.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(TutorialPaw)

void TutorialPaw::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void TutorialPaw::Serialize(Engine::Archive& archive)
{
    archive.Field("_debug", _debug);
    archive.Field("_splineAnimate", _splineAnimate);
    archive.Field("_skinnedMeshRenderer", _skinnedMeshRenderer);
    archive.Field("_startOffset", _startOffset);
    archive.Field("_lerpT", _lerpT);
    archive.Field("_fadeDuration", _fadeDuration);
}

void TutorialPaw::Awake()
{
    if (Engine::Renderer* renderer = _skinnedMeshRenderer.Get())
        _material = renderer->GetMaterial();
    // The spline animator only publishes its pose; the paw is what it moves.
    if (SplineAnimateModified* spline = _splineAnimate.Get())
        _poseConnection =
            spline->Updated.Subscribe([this](const Engine::Vector3& position, const Engine::Quaternion& rotation)
                                      { GetTransform().SetPositionAndRotation(position, rotation); });
    if (_persistentUpdateService != nullptr && _updateHandle)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, false);
        _registered = true;
    }
}

void TutorialPaw::OnDestroy()
{
    // The pose and tick callbacks both capture this paw, so they are disconnected before it goes
    // away.
    _poseConnection.Reset();
    if (_registered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _registered = false;
    // Both fades may still run (a fade-in does not stop a fade-out); each writes a flag of this paw.
    GetRuntime().Tweens().Kill(this);
}

void TutorialPaw::Tick(float /*delta*/)
{
    const float progress = _splineAnimate ? _splineAnimate->NormalizedTime() : 0.0f;
    float whole = 0.0f;
    // modf keeps the sign, so a negative remainder is shifted up into the 0 to 1 range. Progress
    // 0.95 with offset 0.1 gives 0.05; progress 0.2 with offset -0.5 gives -0.3 and then 0.7.
    float t = std::modf(progress + _startOffset, &whole);
    if (t < 0.0f)
        t += 1.0f;
    if (_debug)
        Engine::Log::Info("[TutorialPaw] {}", t);
    // The condition holds on every tick inside the window, so the flag is what prevents a new
    // tween each frame. With _lerpT at 0.1, t = 0.05 fades in, 0.95 fades out and 0.5 does
    // neither.
    if (t < _lerpT && !_isFadingIn)
        FadeIn();
    if (t >= 1.0f - _lerpT && !_isFadingOut)
        FadeOut();
}

void TutorialPaw::FadeTo(float alpha, bool& flag)
{
    flag = true;
    // With no material there is no tween to clear the flag later, so it is cleared here.
    if (!_material)
    {
        flag = false;
        return;
    }
    std::shared_ptr<Engine::Material> material = _material;
    bool* fading = &flag;
    // _fade keeps just the latest tween, so an overlapping older one can be reached only through
    // its target; SetTarget(this) is what lets OnDestroy find both. The OnKill callback writes
    // through a pointer into this paw and must not outlive it.
    _fade = GetRuntime()
                .Tweens()
                .ToAlpha([material] { return material->GetColor("_BaseColor"); },
                         [material](Engine::Color c) { material->SetColor("_BaseColor", c); }, alpha, _fadeDuration)
                .SetTarget(this)
                .OnKill([fading] { *fading = false; });
}

void TutorialPaw::FadeIn()
{
    FadeTo(1.0f, _isFadingIn);
}

void TutorialPaw::FadeOut()
{
    FadeTo(0.0f, _isFadingOut);
}
