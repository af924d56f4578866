#pragma once
// Animates the legs of an actor whose body other code moves: feeds the locomotion blend state's strafe
// and turn parameters from the body's speed meter, without moving anything itself. Ticks every frame at
// high priority. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <memory>

class ImposterModule;
class PersistentUpdateService;
class Speedometer;
namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
} // namespace Velmora::Actors

class SimpleLegAnimator final : public Velmora::Actors::ActorModuleOf<SimpleLegAnimator>
{
public:
    ~SimpleLegAnimator() override;

    void Construct(Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                   Velmora::Actors::AnimatorModule& animatorModule, ImposterModule* imposterModule,
                   PersistentUpdateService& persistentUpdateService);
    void InitializeModule() override {}
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // The frame's work, public so tests can step it.
    void Tick(float dt);
    const Engine::Vector2& MovementInput() const { return _movementInput; }
    float AngularSpeed() const { return _angularSpeed; }

private:
    Engine::Ref<Speedometer> _speedometer;
    float _movingType = 0.0f;
    // 1/s.
    float _speedLerp = 10.0f;
    float _angularLerp = 10.0f;
    Engine::Vector2 _movementInput{0.0f};
    float _angularSpeed = 0.0f;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};
