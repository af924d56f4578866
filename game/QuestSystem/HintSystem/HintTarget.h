#pragma once
// One on-screen marker of the hint pool: follows a target place, shows its on-screen look or, with the target
// off screen, its off-screen look with an arrow (placed by HintTargeter), shrinks as the camera comes close, and
// in badge mode shows a world-space badge over the target that faces the camera and scales with distance. A
// scene component on the hint canvas; its tick runs in the regular pass at high priority while it is enabled;
// main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace Engine
{
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace Engine
class PersistentUpdateService;

class HintTarget final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Follows `target`, with `icon` on the badge (empty: no icon).
    void SetTarget(Engine::Transform* target, const Engine::AssetPath& icon);
    void UnTarget();
    void SetAsInScreen();
    void SetAsOutScreen();
    void ChangeOutOfDistanceState(bool state);
    // The per-frame step; `deltaTime` in seconds.
    void Tick(float deltaTime);

    bool IsBusy() const { return isBusy; }
    Engine::Transform* TargetTransform() const { return targetTransform.Get(); }
    Engine::RectTransform* RectTransform() const { return _rectTransform; }
    Engine::RectTransform* OutOfScreenArrowRT() const { return outOfScreenArrowRT.Get(); }
    bool IsHided() const { return isHided; }
    bool IsInScreen() const { return isInScreen; }
    float DistanceToTarget() const { return distance; }
    bool IsOutOfDistance() const { return isOutOfDistance; }
    bool Use3D() const { return _use3D; }
    float FinalScale() const { return _finalScale; }

    // Badge height for the current use, from the hint point (metres); 0 or less takes `_defaultOffset`.
    float YOffset = 0.0f;

private:
    Engine::Transform* CameraTransform();
    // Whether the target lies behind the camera, from the camera to the target's direction.
    bool BehindCamera(Engine::Transform& camera, const Engine::Vector3& direction) const;
    void TweenBadgeScale(float end, bool hideWhenDone);
    void ShowGroup(const Engine::Ref<Engine::CanvasGroup>& group, bool shown);

    bool _use3D = false;
    Engine::Ref<Engine::GameObject> _3DHintTarget;
    float _3DScaleMultiplier = 1.0f; // badge scale per metre of distance
    Engine::Ref<Engine::Transform> _3DScaleRoot;
    float _defaultOffset = 2.0f;    // metres
    float _cameraDirOffset = 0.25f; // metres
    float _maxScale = 40.0f;
    float _minScale = 4.0f;
    float _minDistThreshold = 3.0f; // metres
    Engine::Ref<Engine::Image> _icon;
    float hideDistanceOffset = 0.25f; // metres
    Engine::Ref<Engine::RectTransform> outOfScreenArrowRT;
    Engine::Ref<Engine::CanvasGroup> mainCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> outScreenCanvasGroup;

    Engine::Ref<Engine::Transform> targetTransform;
    bool isBusy = false;
    float distance = 0.0f; // metres, camera to target
    bool isInScreen = true;
    bool isHided = false;
    bool isOutOfDistance = false;
    float _finalScale = 0.0f;
    Engine::Vector3 _default3DHintScale{1.0f};
    Engine::Vector3 _defaultScale{1.0f};
    Engine::Tween _scaleTween;
    Engine::Tween _distanceTween;
    Engine::Ref<Engine::Transform> _cameraTransform;
    Engine::RectTransform* _rectTransform = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    bool _ticking = false;
};
