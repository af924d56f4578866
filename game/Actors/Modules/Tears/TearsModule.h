#pragma once
// Sheds tears while the actor shows its crying emotion: after a random pause it readies the next drop
// of its controller at a random tear point near the eyes. Keeps the pause left while the actor stops
// crying. Main thread only.

#include "Actors/Modules/Emotions/FaceBlendshapes.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class DiContainer;
class Transform;
} // namespace Engine
class PersistentUpdateService;

namespace Velmora::Actors
{

class EmotionsModule;
class TearsController;

class TearsModule final : public ActorModuleOf<TearsModule>
{
public:
    // The emotions are optional: an actor without them never cries.
    void Construct(EmotionsModule* emotionsModule, PersistentUpdateService& persistentUpdateService,
                   Engine::DiContainer& container);
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    float TearTimer() const { return _tearTimer; }
    // One step of `delta` seconds.
    void Tick(float delta);

private:
    Engine::Ref<TearsController> _tearsController;
    FaceBlendshapes tearsEmotions = FaceBlendshapes::Cry;
    float _minTearPeriod = 0.2f;
    float _maxTearPeriod = 1.0f;
    std::vector<Engine::Ref<Engine::Transform>> _tearPoints;
    float _tearTimer = 0.0f;
    EmotionsModule* _emotionsModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    Engine::DiContainer* _container = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};

} // namespace Velmora::Actors
