#pragma once
// Owns the hint canvas's marker pool and places it: every frame each busy marker's target is projected into the
// canvas, over the target when it is on screen, clamped to the border with its arrow turned towards the target
// when it is not. Also keeps the gun-shop marker, and while the police want the bird, a marker on the nearest
// hide zone. A scene component on the hint canvas; its placement runs in the regular pass at low priority while
// it is enabled; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "QuestSystem/HintSystem/HintPoint.h"
#include "QuestSystem/HintSystem/HintPointColorDict.h"
#include "QuestSystem/HintSystem/HintTarget.h"
#include "QuestSystem/HintSystem/IHintTargeter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

namespace Engine
{
class Camera;
class CanvasGroup;
class RectTransform;
class Transform;
} // namespace Engine
class PersistentUpdateService;
class WantedSystem;

// A marker kept for one fixed place (the gun shop).
struct PredefinedHint
{
    Engine::Ref<::HintTarget> HintTarget;
    Engine::Ref<Engine::Transform> TargetTransform;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("HintTarget", HintTarget);
        archive.Field("TargetTransform", TargetTransform);
    }
};

class HintTargeter final : public Engine::Behaviour, public IHintTargeter
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, WantedSystem* wantedSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Marks the points in order with free markers and gives back the markers used; points past the last free
    // marker stay unmarked.
    void ActivateHintTargets(const std::vector<HintPoint>& hintPoints, std::vector<HintTarget*>& usedHintTargets);
    void ActivateHintTargets(const std::vector<HintPoint>& hintPoints) override;
    void DeactivateAll() override;
    // Mark one place with the first free marker, without icon; the colour is not shown. Null when none is free.
    HintTarget* ActivateHintTarget(Engine::Transform* hintPoint, const Engine::Color& color);
    HintTarget* ActivateHintTarget(const HintPoint& hintPoint);
    HintTarget* GetAvailabeHintTarget();
    void ToggleGunShopHint(bool active);
    // Fade the whole hint canvas out or in over 0.3 s.
    void HideTargets();
    void ShowTargets();

    // The hide zone nearest the main camera (the first of equally near ones); null when there are none.
    Engine::Transform* GetClosestHideZone();
    // Whether a point of the canvas's local space lies on the canvas; its border counts as on it.
    bool IsInsideCanvas(const Engine::Vector2& localPoint) const;
    Engine::Vector2 ClampToCanvas(const Engine::Vector2& vector) const;
    void UpdateHintTarget(HintTarget& hintTarget);
    // The placement step: every marker of the pool, the gun-shop marker, then the hide-zone marker.
    void Tick();

    const std::vector<Engine::Ref<HintTarget>>& HintTargets() const { return _hintTargets; }
    HintTarget* HideZoneHintTarget() const { return _hideZoneHintTarget.Get(); }
    HintTarget* GunShopHintTarget() const { return _gunShopHint.HintTarget.Get(); }
    Engine::Transform* ClosestHideZone() const { return _closestHidenZone.Get(); }

private:
    Engine::Camera* MainCamera();
    void OnWantedLevelChanged(int stars);
    void OnMaxWantedLevelReached();
    void MarkHideZone(Engine::Transform* zone);
    void FadeTo(float alpha);

    std::vector<Engine::Ref<HintTarget>> _hintTargets;
    Engine::Ref<Engine::RectTransform> _canvasRect;
    PredefinedHint _gunShopHint;
    Engine::AssetPath _gunShopHintSprite;
    Engine::Ref<HintTarget> _hideZoneHintTarget;
    Engine::AssetPath _hideZoneHintSprite;
    HintPointColorDict _hintPointColorDict;

    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Transform> _closestHidenZone;
    Engine::Tween _fade;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    bool _ticking = false;
    std::vector<Engine::ScopedConnection> _wantedConnections;
};
