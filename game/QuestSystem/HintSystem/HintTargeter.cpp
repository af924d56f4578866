/*
 * Hands out pool markers to hint points and, each frame, projects the targets of all markers onto
 * the canvas. A marker is taken by SetTarget, which makes it busy, and returns to the pool through
 * UnTarget; there is no separate list of free ones. The gun-shop and hide-zone markers have their
 * own references and go through the same placement. Wanted-level events start and end the
 * hide-zone marker, while Tick moves it when another zone becomes the nearest. Fading changes only
 * the alpha of the canvas group, so placement goes on while the hints are invisible.
 */
#include "QuestSystem/HintSystem/HintTargeter.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

BIRDTOWN_REGISTER_COMPONENT(HintTargeter)

namespace
{
constexpr float FadeSeconds = 0.3f;
} // namespace

void HintTargeter::Construct(PersistentUpdateService* persistentUpdateService, WantedSystem* wantedSystem)
{
    _persistentUpdateService = persistentUpdateService;
    _wantedSystem = wantedSystem;
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void HintTargeter::Serialize(Engine::Archive& archive)
{
    archive.Field("_hintTargets", _hintTargets);
    archive.Field("_canvasRect", _canvasRect);
    archive.Field("_gunShopHint", _gunShopHint);
    archive.Field("_gunShopHintSprite", _gunShopHintSprite);
    archive.Field("_hideZoneHintTarget", _hideZoneHintTarget);
    archive.Field("_hideZoneHintSprite", _hideZoneHintSprite);
    archive.Field("_hintPointColorDict", _hintPointColorDict);
}

void HintTargeter::Awake()
{
    MainCamera();
    _canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    // Stored before play so that Tick has a zone to compare with; null if there is no wanted
    // system, camera or zone yet.
    _closestHidenZone = GetClosestHideZone();
    DeactivateAll();
}

void HintTargeter::Start()
{
    // SetTarget uses the badge scale and rect found in the marker's Awake, so this call must not
    // come before it.
    ToggleGunShopHint(true);
}

void HintTargeter::OnEnable()
{
    if (!_ticking && _persistentUpdateService != nullptr && _updateHandle)
    {
        // Low priority, where the markers tick at high priority, so that placement reads the
        // hidden flag set in the same frame.
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float) { Tick(); }, *_updateHandle, false);
        _ticking = true;
    }
    // An empty list means not subscribed; the check prevents double subscription, and OnDisable
    // drops the connections by clearing the list.
    if (_wantedSystem != nullptr && _wantedConnections.empty())
    {
        _wantedConnections.emplace_back(
            _wantedSystem->OnWantedLevelChanged.Subscribe([this](int, int stars) { OnWantedLevelChanged(stars); }));
        _wantedConnections.emplace_back(
            _wantedSystem->OnMaxWantedLevelReached.Subscribe([this] { OnMaxWantedLevelReached(); }));
    }
}

void HintTargeter::OnDisable()
{
    if (_ticking && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _ticking = false;
    _wantedConnections.clear();
}

void HintTargeter::OnDestroy()
{
    OnDisable();
    _fade.Kill();
}

Engine::Camera* HintTargeter::MainCamera()
{
    // Looked up again while there is no camera, so one that appears later is still found.
    if (!mainCamera)
        mainCamera = Engine::Camera::Main(GetRuntime());
    return mainCamera.Get();
}

void HintTargeter::ActivateHintTargets(const std::vector<HintPoint>& hintPoints)
{
    std::vector<HintTarget*> used;
    ActivateHintTargets(hintPoints, used);
}

void HintTargeter::ActivateHintTargets(const std::vector<HintPoint>& hintPoints,
                                       std::vector<HintTarget*>& usedHintTargets)
{
    usedHintTargets.clear();
    for (const HintPoint& point : hintPoints)
    {
        // SetTarget makes the marker busy, so the next point gets another one. Nothing is freed
        // inside the loop: with 5 points and 3 free markers the first 3 points are marked, and
        // usedHintTargets[i] belongs to hintPoints[i].
        HintTarget* marker = GetAvailabeHintTarget();
        if (marker == nullptr)
            continue;
        marker->SetTarget(point.Point.Get(), point.Icon);
        marker->YOffset = point.YOffset;
        usedHintTargets.push_back(marker);
    }
}

void HintTargeter::DeactivateAll()
{
    for (const Engine::Ref<HintTarget>& marker : _hintTargets)
        if (HintTarget* target = marker.Get())
            target->UnTarget();
}

HintTarget* HintTargeter::ActivateHintTarget(Engine::Transform* hintPoint, const Engine::Color&)
{
    HintTarget* marker = GetAvailabeHintTarget();
    if (marker != nullptr)
        marker->SetTarget(hintPoint, {});
    return marker;
}

HintTarget* HintTargeter::ActivateHintTarget(const HintPoint& hintPoint)
{
    HintTarget* marker = GetAvailabeHintTarget();
    if (marker != nullptr)
        marker->SetTarget(hintPoint.Point.Get(), {});
    return marker;
}

// Returns the first idle marker in list order without reserving it: two calls with no SetTarget
// between them give the same marker.
HintTarget* HintTargeter::GetAvailabeHintTarget()
{
    for (const Engine::Ref<HintTarget>& marker : _hintTargets)
        if (HintTarget* target = marker.Get(); target != nullptr && !target->IsBusy())
            return target;
    return nullptr;
}

void HintTargeter::ToggleGunShopHint(bool active)
{
    HintTarget* marker = _gunShopHint.HintTarget.Get();
    if (marker == nullptr)
        return;
    if (active)
        marker->SetTarget(_gunShopHint.TargetTransform.Get(), _gunShopHintSprite);
    else
        marker->UnTarget();
}

void HintTargeter::FadeTo(float alpha)
{
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr)
        return;
    // The new fade starts from the current alpha, so turning back halfway does not jump. It still
    // takes the full 0.3 s.
    _fade.Kill();
    _fade = GetRuntime().Tweens().To([group] { return group->GetAlpha(); },
                                     [group](float value) { group->SetAlpha(value); }, alpha, FadeSeconds);
    // The tween's functions hold a plain pointer to the group, so the fade is linked to the
    // group's life, not to this component's.
    _fade.SetLink(group->LifeToken());
}

void HintTargeter::HideTargets()
{
    FadeTo(0.0f);
}

void HintTargeter::ShowTargets()
{
    FadeTo(1.0f);
}

Engine::Transform* HintTargeter::GetClosestHideZone()
{
    Engine::Camera* camera = MainCamera();
    if (_wantedSystem == nullptr || camera == nullptr)
        return nullptr;
    const Engine::Vector3 from = camera->GetTransform().GetPosition();
    Engine::Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (const Engine::Ref<DistanceCheckArea>& zone : _wantedSystem->HideZones())
    {
        DistanceCheckArea* area = zone.Get();
        if (area == nullptr)
            continue;
        // Squared distances keep the same order without a root: zones at 3 m and 4 m compare as 9
        // and 16. The strict comparison keeps the earlier of two equal zones.
        float distance = Engine::SqrMagnitude(area->GetTransform().GetPosition() - from);
        if (best == nullptr || distance < bestDistance)
        {
            best = &area->GetTransform();
            bestDistance = distance;
        }
    }
    return best;
}

Engine::Vector2 HintTargeter::ClampToCanvas(const Engine::Vector2& vector) const
{
    const Engine::RectTransform* canvas = _canvasRect.Get();
    if (canvas == nullptr)
        return vector;
    // Takes the origin to be the canvas centre: on a 1920 by 1080 canvas x runs from -960 to 960
    // and y from -540 to 540, so (1200, 100) becomes (960, 100).
    const Engine::Vector2 half = canvas->GetSize() * 0.5f;
    return {std::clamp(vector.x, -half.x, half.x), std::clamp(vector.y, -half.y, half.y)};
}

bool HintTargeter::IsInsideCanvas(const Engine::Vector2& localPoint) const
{
    const Engine::RectTransform* canvas = _canvasRect.Get();
    // Without a canvas no point counts as inside, while ClampToCanvas returns its input unchanged.
    if (canvas == nullptr)
        return false;
    const Engine::Vector2 half = canvas->GetSize() * 0.5f;
    return localPoint.x >= -half.x && localPoint.x <= half.x && localPoint.y >= -half.y && localPoint.y <= half.y;
}

void HintTargeter::UpdateHintTarget(HintTarget& hintTarget)
{
    // A skipped marker keeps its last position and look. For a target behind the camera, SetTarget
    // or the last placement has set them.
    if (!hintTarget.IsBusy() || hintTarget.IsHided() || hintTarget.IsOutOfDistance())
        return;
    Engine::Transform* target = hintTarget.TargetTransform();
    Engine::Camera* camera = MainCamera();
    Engine::RectTransform* canvas = _canvasRect.Get();
    Engine::RectTransform* marker = hintTarget.RectTransform();
    if (target == nullptr || camera == nullptr || canvas == nullptr || marker == nullptr)
        return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(target->GetPosition());
    Engine::Vector2 local(screen.x, screen.y);
    float depth = 0.0f;
    // The hint canvas draws over the screen, so screen pixels map onto it without a camera.
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, {screen.x, screen.y}, nullptr,
                                                                          local))
    {
        // If the mapping fails, the raw pixels stand in, and depth takes part in the arrow's
        // direction; otherwise depth stays 0 and the arrow turns in the canvas plane.
        local = {screen.x, screen.y};
        depth = screen.z;
    }
    const Engine::Vector2 clamped = ClampToCanvas(local);
    // Position comes from the clamped point, but the test below needs the unclamped one, as a
    // clamped point is always inside.
    marker->SetAnchoredPosition(clamped);
    if (IsInsideCanvas(local))
    {
        hintTarget.SetAsInScreen();
        return;
    }
    hintTarget.SetAsOutScreen();
    if (Engine::RectTransform* arrow = hintTarget.OutOfScreenArrowRT())
    {
        // Points from the border position to the target: (1200, 100) clamped to (960, 100) leaves
        // (240, 0), so an arrow that points up at rest turns to the right. A target past a corner
        // gives a slanted direction.
        const Engine::Vector3 out = Engine::Normalize(Engine::Vector3(local.x - clamped.x, local.y - clamped.y, depth));
        arrow->GetTransform().SetLocalRotation(Engine::FromToRotation(Engine::Vectors::Up, out));
    }
}

void HintTargeter::Tick()
{
    for (const Engine::Ref<HintTarget>& marker : _hintTargets)
        if (HintTarget* target = marker.Get())
            UpdateHintTarget(*target);
    if (HintTarget* gunShop = _gunShopHint.HintTarget.Get())
        UpdateHintTarget(*gunShop);
    // Below one star the hide-zone marker is neither moved nor placed; OnWantedLevelChanged has
    // released it.
    if (_wantedSystem == nullptr || _wantedSystem->WantedLevel() < 1)
        return;
    Engine::Transform* closest = GetClosestHideZone();
    // Marks only on a change, because SetTarget restarts the badge from zero size and would keep
    // it from growing if called each frame.
    if (closest != _closestHidenZone.Get())
    {
        _closestHidenZone = closest;
        MarkHideZone(closest);
    }
    // Comes after the marking, so a new zone is placed in the same frame.
    if (HintTarget* hideZone = _hideZoneHintTarget.Get())
        UpdateHintTarget(*hideZone);
}

void HintTargeter::MarkHideZone(Engine::Transform* zone)
{
    // A null zone is ignored, and the marker keeps the target it had.
    if (HintTarget* marker = _hideZoneHintTarget.Get(); marker != nullptr && zone != nullptr)
        marker->SetTarget(zone, _hideZoneHintSprite);
}

void HintTargeter::OnWantedLevelChanged(int stars)
{
    HintTarget* marker = _hideZoneHintTarget.Get();
    if (marker == nullptr)
        return;
    if (stars >= 1)
    {
        // Going from 2 to 3 stars leaves a busy marker alone; Tick already follows the nearest
        // zone.
        if (!marker->IsBusy())
        {
            // Stored as well as marked, so the next Tick sees no change and does not restart the
            // marker on the same zone.
            _closestHidenZone = GetClosestHideZone();
            MarkHideZone(_closestHidenZone.Get());
        }
    }
    else if (marker->IsBusy())
        marker->UnTarget();
}

void HintTargeter::OnMaxWantedLevelReached()
{
    // An idle marker is left alone, as UnTarget would run its badge's shrink again.
    if (HintTarget* marker = _hideZoneHintTarget.Get(); marker != nullptr && marker->IsBusy())
        marker->UnTarget();
}
