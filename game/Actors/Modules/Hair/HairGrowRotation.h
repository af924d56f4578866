#pragma once
// Feeds the hair shader the head's capsule (its point and axis in the space of the hair's root bone, its
// height and radius) and, with `_useFakePhysic`, a lagging shake offset from the head's motion, late in
// each frame while the actor shows its full body. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <optional>

namespace Engine
{
class Animator;
class Renderer;
} // namespace Engine
class ImposterModule;
class PersistentUpdateService;

class HairGrowRotation final : public Engine::Behaviour
{
public:
    void Construct(ImposterModule* imposterModule, PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    // One late pass of the tick service (public so tests step it); `delta` in seconds.
    void LateTick(float delta);
    const Engine::Vector3& ShakeOffset() const { return _localVelocity; }

private:
    void Register();
    void Unregister();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Vector3 _offset{0.0f};
    Engine::Vector3 _axis{0.0f, 1.0f, 0.0f};
    Engine::Vector3 _inverse{1.0f};
    float _height = 1.0f;
    float _radius = 0.4f;
    float _shakeMultiplier = 1.0f;
    float _shakeLerpSpeed = 1.0f; // per second
    bool _useFakePhysic = false;
    Engine::Vector3 _lastLocalPoint{0.0f};
    Engine::Vector3 _localVelocity{0.0f};
    bool _hasLastPoint = false;

    ImposterModule* _imposterModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    bool _registered = false;
    Engine::ScopedConnection _farConnection;
    Engine::ScopedConnection _nearConnection;
};
