#pragma once
// The rocket launcher's aiming line: a two-point line from the shooting point to the first surface ahead,
// refreshed every physics step from a batched ray scheduled the step before, so it never waits for a raycast
// and trails the scene by one step. Active while its object is enabled; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/RaycastFactory/ScheduledRaycastHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class LineRenderer;
class Transform;
} // namespace Engine
class PersistentUpdateService;
class RaycastFactory;

class LineRendererRay final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, RaycastFactory* raycastFactory);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // One physics step: draws the line to the previous step's answer and schedules the next ray.
    void ProcessWeaponRay(float delta);

private:
    Engine::Ref<Engine::Transform> _shootingPoint;
    int _rayRendererMask = -1;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    float _maxDistance = 50.0f; // metres

    ScheduledRaycastHandle _prevIndex;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    RaycastFactory* _raycastFactory = nullptr;
    bool _registered = false;
};
