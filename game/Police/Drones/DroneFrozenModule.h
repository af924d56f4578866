#pragma once
// Freezes a drone that frost shots hit: its movement stops and its body fades to a frozen look for a while
// after the last frost hit, then thaws back to its own speed and material. On the drone template; main thread
// only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Material;
class Renderer;
} // namespace Engine
struct HitParams;
class DroneMovement;
class DroneReferences;
class PersistentUpdateService;

class DroneFrozenModule final : public Velmora::Actors::ActorModuleOf<DroneFrozenModule>
{
public:
    static constexpr const char* FrozeLerpValue = "_FrozeLerpValue";

    void Construct(DroneReferences& droneReferences, DroneMovement& droneMovement,
                   PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;
    void OnDestroy() override;

    void OnHit(const HitParams& hit);
    void ActivateFrost();
    void DeactivateFrost();
    void Tick(float delta);

    bool IsFrozen() const { return _isFrozen; }
    float Timer() const { return _timer; }
    // The module's own copy of the frozen material, shown while frozen.
    const std::shared_ptr<Engine::Material>& FrozenMaterial() const { return _frozenMaterial; }

private:
    void StartFade(float from, float to, bool restoreWhenDone);

    bool _isFrozen = false;
    float _duration = 5.0f;
    float _timer = 0.0f;
    Engine::AssetPath _frozenMaterialPath;
    std::shared_ptr<Engine::Material> _frozenMaterial;
    // The drone's body renderer and the material it wears when not frozen.
    Engine::Ref<Engine::Renderer> _bodyRenderer;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    Engine::Tween _freezeAnim;

    DroneReferences* _droneReferences = nullptr;
    DroneMovement* _droneMovement = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    Engine::ScopedConnection _hitConnection;
};
