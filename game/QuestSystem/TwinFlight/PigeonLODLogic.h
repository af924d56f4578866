#pragma once
// Switches a pigeon between its close look (skinned, animated, eyes following the camera) and its far look (a plain
// mesh, animator off) from its colour-culling occludee's state events; a far pigeon that goes out of sight is not
// drawn at all. Whoever animates the pigeon itself (the twin flight, a cage's unlock) freezes the switching with
// SetUpdating(false), which shows the close look. A pigeon built of many parts names its two forms (the objects
// holding each look's renderers): they are switched on and off with the renderers. Scene component; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <random>

class ColorCullingOcclude;
class PersistentUpdateService;
struct ColorCullingEvent;

namespace Engine
{
class Animator;
class GameObject;
class Renderer;
class Transform;
} // namespace Engine

class PigeonLODLogic final : public Engine::Behaviour
{
public:
    // Most an eye turns per second (degrees).
    static constexpr float EyeTurnSpeed = 200.0f;

    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetUpdating(bool isUpdating);
    void Cull();
    void ActivateCloseRenderer();
    void ActivateFarRenderer();
    void OnCullingStateChanged(const ColorCullingEvent& event);
    // One late pass of the tick service (public so tests step it).
    void AnimateEyes(float deltaTime);

    bool IsUpdating = true;
    bool IsCloseRendererActive() const { return _isCloseRendererActive; }
    bool IsAnimatingEyes() const { return _isAnimatingEyes; }

    Engine::Event<> OnCloseLODEnabled;
    Engine::Event<> OnFarLODEnabled;

private:
    void SetRenderers(bool close, bool far);
    void StopEyes();

    Engine::Ref<Engine::Renderer> _closeRenderer;
    Engine::Ref<Engine::Renderer> _farRenderer;
    Engine::Ref<Engine::GameObject> _closeForm;
    Engine::Ref<Engine::GameObject> _farForm;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<ColorCullingOcclude> _cullingOcclude;
    Engine::Ref<Engine::Transform> _leftEye;
    Engine::Ref<Engine::Transform> _rightEye;
    Engine::Ref<Engine::Transform> _leftEyeRef;
    Engine::Ref<Engine::Transform> _rightEyeRef;
    Engine::Vector2 _eyesRotationLimits{0.0f, 30.0f};
    Engine::Vector2 _eyesDirChangeRange{1.0f, 3.0f};
    float _eyeOffset = 0.1f;

    bool _isCloseRendererActive = false;
    bool _isAnimatingEyes = false;
    Engine::Ref<Engine::Transform> _mainCamera;
    Engine::Vector3 _currentEyeTarget{0.0f};
    float _eyeDirTimer = 0.0f;
    Engine::Quaternion _leftEyeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _rightEyeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _initialLeftEyeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _initialRightEyeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _idleStateHashName = 0;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _cullingConnection;
    // The eyes' own stream, so pigeons draw nothing from the shared one.
    std::minstd_rand _random;
};
