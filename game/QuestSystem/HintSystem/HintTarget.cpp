/*
 * Runs one marker from SetTarget to UnTarget: it follows a target, measures the camera distance
 * each frame and turns it into marker and badge scale. SetTarget enables the object, which starts
 * the tick; UnTarget frees the marker at once and disables the object, after a short shrink if
 * there is a badge. Tick decides whether the target is behind the camera; HintTargeter reads that
 * flag, places the marker and calls SetAsInScreen or SetAsOutScreen. One tween scales the badge,
 * another the marker itself when the out-of-distance state changes.
 */
#include "QuestSystem/HintSystem/HintTarget.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(HintTarget)

namespace
{
constexpr float BadgeTweenSeconds = 0.15f;
constexpr float DistanceTweenSeconds = 0.2f;
} // namespace

void HintTarget::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void HintTarget::Serialize(Engine::Archive& archive)
{
    archive.Field("_use3D", _use3D);
    archive.Field("_3DHintTarget", _3DHintTarget);
    archive.Field("_3DScaleMultiplier", _3DScaleMultiplier);
    archive.Field("_3DScaleRoot", _3DScaleRoot);
    archive.Field("_defaultOffset", _defaultOffset);
    archive.Field("_cameraDirOffset", _cameraDirOffset);
    archive.Field("_maxScale", _maxScale);
    archive.Field("_minScale", _minScale);
    archive.Field("_minDistThreshold", _minDistThreshold);
    archive.Field("_icon", _icon);
    archive.Field("YOffset", YOffset);
    archive.Field("hideDistanceOffset", hideDistanceOffset);
    archive.Field("outOfScreenArrowRT", outOfScreenArrowRT);
    archive.Field("mainCanvasGroup", mainCanvasGroup);
    archive.Field("outScreenCanvasGroup", outScreenCanvasGroup);
}

void HintTarget::Awake()
{
    _rectTransform = GetGameObject().GetComponent<Engine::RectTransform>();
    _canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    CameraTransform();
    // Both scales read here are the full sizes that Tick and the tweens later return to; read
    // during a shrink they would be too small.
    _defaultScale = GetTransform().GetLocalScale();
    if (Engine::GameObject* badge = _3DHintTarget.Get())
        _default3DHintScale = badge->GetTransform().GetLocalScale();
    isInScreen = true;
    ShowGroup(outScreenCanvasGroup, false);
}

void HintTarget::OnEnable()
{
    // Needs Construct to have run first; _ticking keeps the marker to one registration at a time.
    if (_ticking || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float deltaTime) { Tick(deltaTime); }, *_updateHandle, true);
    _ticking = true;
}

void HintTarget::OnDisable()
{
    if (_ticking && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _ticking = false;
}

void HintTarget::OnDestroy()
{
    // Clears _ticking, so the update is removed once even if the object was disabled before.
    OnDisable();
    _scaleTween.Kill();
    _distanceTween.Kill();
}

Engine::Transform* HintTarget::CameraTransform()
{
    // The camera may come after the markers (a scene that loads it later); look again until there is one.
    if (!_cameraTransform)
        if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
            _cameraTransform = &camera->GetTransform();
    return _cameraTransform.Get();
}

bool HintTarget::BehindCamera(Engine::Transform& camera, const Engine::Vector3& direction) const
{
    // A target exactly at right angles to the view gives 0 and counts as in front.
    return Engine::Dot(camera.Forward(), direction) < 0.0f;
}

void HintTarget::ShowGroup(const Engine::Ref<Engine::CanvasGroup>& group, bool shown)
{
    if (Engine::CanvasGroup* canvasGroup = group.Get())
        canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
}

// `end` only picks between zero and the badge's full scale: 1 means _default3DHintScale, not a
// scale of 1. The running badge tween is killed first, so two never write the scale together.
void HintTarget::TweenBadgeScale(float end, bool hideWhenDone)
{
    _scaleTween.Kill();
    Engine::GameObject* badge = _3DHintTarget.Get();
    if (badge == nullptr)
        return;
    Engine::Ref<Engine::GameObject> badgeRef = badge;
    Engine::Vector3 target = end <= 0.0f ? Engine::Vector3(0.0f) : _default3DHintScale;
    Engine::Transform& badgeTransform = badge->GetTransform();
    _scaleTween = GetRuntime().Tweens().To(
        [&badgeTransform] { return badgeTransform.GetLocalScale(); },
        [&badgeTransform](Engine::Vector3 scale) { badgeTransform.SetLocalScale(scale); }, target, BadgeTweenSeconds);
    _scaleTween.SetLink(LifeToken());
    if (hideWhenDone)
        _scaleTween.OnComplete(
            [badgeRef]
            {
                if (Engine::GameObject* shown = badgeRef.Get())
                    shown->SetActive(false);
            });
}

void HintTarget::Tick(float deltaTime)
{
    Engine::Transform* target = targetTransform.Get();
    Engine::Transform* camera = CameraTransform();
    if (!isBusy || target == nullptr || camera == nullptr)
        return;
    const Engine::Vector3 toTarget = target->GetPosition() - camera->GetPosition();
    distance = Engine::Magnitude(toTarget);
    // The distance above stays current in the out-of-distance state, but the return leaves the
    // marker's scale to _distanceTween, which Tick would otherwise overwrite while it shrinks.
    if (isOutOfDistance)
        return;
    const Engine::Vector3 direction = Engine::Normalize(toTarget);
    if (_use3D)
    {
        // With the default fields, 2 m gives 0, 3.5 m is raised to 4, 10 m gives 10 and 50 m is
        // capped at 40.
        float scaleTarget = distance < _minDistThreshold
                                ? 0.0f
                                : Engine::Mathf::Clamp(distance * _3DScaleMultiplier, _minScale, _maxScale);
        // Shrinking away (too close) and settling at the smallest size are slow; growing with distance is quick.
        float rate = scaleTarget == 0.0f || Engine::Mathf::Approximately(scaleTarget, _minScale) ? 50.0f : 1000.0f;
        // Moves by at most rate * deltaTime: at 50 per second a badge of scale 10 takes 0.2 s to
        // vanish.
        _finalScale = Engine::Mathf::MoveTowards(_finalScale, scaleTarget, rate * deltaTime);
        if (Engine::Transform* root = _3DScaleRoot.Get())
        {
            root->SetLocalScale(Engine::Vector3(_finalScale));
            Engine::Vector3 local = root->GetLocalPosition();
            local.y = YOffset > 0.0f ? YOffset : _defaultOffset;
            root->SetLocalPosition(local);
            root->LookAt(camera->GetPosition(), Engine::Vectors::Up);
        }
        // Pulls the badge from the target towards the camera: with 0.25, a target 10 m away has
        // its badge at 9.75 m.
        if (Engine::GameObject* badge = _3DHintTarget.Get())
            badge->GetTransform().SetPosition(target->GetPosition() - direction * _cameraDirOffset);
    }
    isHided = BehindCamera(*camera, direction);
    if (isHided)
        return;
    // Shrinks the marker over the last metre: with an offset of 0.25 it is full size from 1.25 m,
    // half size at 0.75 m and gone at 0.25 m.
    GetTransform().SetLocalScale(_defaultScale * Engine::Mathf::Clamp(distance - hideDistanceOffset, 0.0f, 1.0f));
}

void HintTarget::SetTarget(Engine::Transform* target, const Engine::AssetPath& icon)
{
    // UnTarget leaves the object inactive, and the tick is registered only while it is enabled.
    GetGameObject().SetActive(true);
    targetTransform = target;
    isBusy = true;
    Engine::Transform* camera = CameraTransform();
    bool inFront = true;
    if (camera != nullptr && target != nullptr)
        inFront = !BehindCamera(*camera, Engine::Normalize(target->GetPosition() - camera->GetPosition()));
    // Set here as well as in Tick, because HintTargeter may place the marker before its next tick.
    isHided = !inFront;
    if (_use3D)
    {
        if (Engine::GameObject* badge = _3DHintTarget.Get())
        {
            badge->SetActive(true);
            badge->GetTransform().SetPosition(GetTransform().GetPosition());
        }
        // Also stops a shrink still running from UnTarget, since a freed marker can be taken again
        // before that ends.
        TweenBadgeScale(1.0f, false);
        ShowGroup(mainCanvasGroup, false);
        if (Engine::Transform* root = _3DScaleRoot.Get())
            root->SetLocalScale(Engine::Vector3(0.0f));
        // The badge root starts at nothing, and Tick grows it from here.
        _finalScale = 0.0f;
        if (Engine::Image* image = _icon.Get())
        {
            if (!icon.Empty())
                image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(icon.Path));
            image->SetEnabled(!icon.Empty());
        }
    }
    // In front does not yet mean on screen; HintTargeter settles that when it places the marker.
    // It skips hidden markers, so the look and position for a target behind the camera are set
    // here.
    if (inFront)
        ShowGroup(outScreenCanvasGroup, false);
    else
    {
        SetAsOutScreen();
        if (_use3D && _rectTransform != nullptr)
        {
            const Engine::Vector2 screen = Engine::UiSystem::Ensure(GetRuntime()).GetScreenSize();
            _rectTransform->SetAnchoredPosition({screen.x * 0.5f, screen.y});
        }
    }
}

void HintTarget::UnTarget()
{
    _scaleTween.Kill();
    if (_3DHintTarget)
    {
        // The completion holds a reference instead of `this`, so a marker destroyed during the
        // shrink is skipped.
        Engine::Ref<HintTarget> self = this;
        TweenBadgeScale(0.0f, true);
        _scaleTween.OnComplete(
            [self]
            {
                HintTarget* marker = self.Get();
                if (marker == nullptr)
                    return;
                // Hides the badge here too, so the result is the same whether this callback
                // replaces or joins the one from TweenBadgeScale.
                if (Engine::GameObject* badge = marker->_3DHintTarget.Get())
                    badge->SetActive(false);
                marker->GetGameObject().SetActive(false);
            });
    }
    else
        GetGameObject().SetActive(false);
    targetTransform = nullptr;
    // Cleared without waiting for the shrink, so GetAvailabeHintTarget can hand the marker out
    // again at once.
    isBusy = false;
    isInScreen = true;
    // Ends the out-of-distance state, in which Tick and the placement would skip the next target.
    ChangeOutOfDistanceState(false);
}

void HintTarget::SetAsOutScreen()
{
    // HintTargeter calls this on every placement off screen; without the check the 0.15 s tween
    // would restart each frame and never finish. SetAsInScreen has the same guard.
    if (!isInScreen)
        return;
    isInScreen = false;
    if (_use3D)
        TweenBadgeScale(0.0f, true);
    else
        ShowGroup(mainCanvasGroup, false);
    ShowGroup(outScreenCanvasGroup, true);
}

void HintTarget::SetAsInScreen()
{
    if (isInScreen)
        return;
    isInScreen = true;
    if (_use3D)
    {
        // The off-screen shrink ends by deactivating the badge, so it must be active again before
        // it grows.
        if (Engine::GameObject* badge = _3DHintTarget.Get())
            badge->SetActive(true);
        TweenBadgeScale(1.0f, false);
    }
    else
        ShowGroup(mainCanvasGroup, true);
    ShowGroup(outScreenCanvasGroup, false);
}

void HintTarget::ChangeOutOfDistanceState(bool state)
{
    if (state == isOutOfDistance)
        return;
    isOutOfDistance = state;
    const Engine::Vector3 end = state ? Engine::Vector3(0.0f) : _defaultScale;
    _distanceTween.Kill();
    // Behind the camera the marker goes to zero without a tween, whichever state is set; Tick
    // gives it a size again once the target is in front and within distance.
    if (isHided)
    {
        GetTransform().SetLocalScale(Engine::Vector3(0.0f));
        return;
    }
    Engine::Transform& own = GetTransform();
    _distanceTween = GetRuntime().Tweens().To([&own] { return own.GetLocalScale(); },
                                              [&own](Engine::Vector3 scale) { own.SetLocalScale(scale); }, end,
                                              DistanceTweenSeconds);
    // The tween's functions hold a plain reference to the marker's transform, so its life is tied
    // to the marker's.
    _distanceTween.SetLink(LifeToken());
}
