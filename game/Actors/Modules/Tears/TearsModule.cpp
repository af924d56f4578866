/*
 * Counts down a pause while the actor's emotions include the crying shape and, once it has run
 * out, takes the next drop from the controller, moves it to a random tear point and restarts it.
 * Construct supplies the updater, the container and the handle, so it has to come before
 * InitializeModule fills the controller and OnEnable registers the tick. OnDisable takes the tick
 * off again.
 */
#include "Actors/Modules/Tears/TearsModule.h"

#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Tears/Tear.h"
#include "Actors/Modules/Tears/TearsController.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(TearsModule)

void TearsModule::Construct(EmotionsModule* emotionsModule, PersistentUpdateService& persistentUpdateService,
                            Engine::DiContainer& container)
{
    _emotionsModule = emotionsModule;
    _persistentUpdateService = &persistentUpdateService;
    _container = &container;
    // Registering and removing both pass this one handle, so the tick that was put on is the one
    // taken off.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void TearsModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_tearsController", _tearsController);
    // Older templates name the crying shape `_tearsEmotion`.
    if (archive.IsReading())
        archive.Field("_tearsEmotion", tearsEmotions);
    // Read after the older name, so the current name wins in a template that has both.
    archive.Field("tearsEmotions", tearsEmotions);
    archive.Field("_minTearPeriod", _minTearPeriod);
    archive.Field("_maxTearPeriod", _maxTearPeriod);
    archive.Field("_tearPoints", _tearPoints);
}

void TearsModule::InitializeModule()
{
    if (TearsController* controller = _tearsController.Get(); controller != nullptr && _container != nullptr)
        controller->Fill(*_container);
}

void TearsModule::OnEnable()
{
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
}

void TearsModule::OnDisable()
{
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void TearsModule::Tick(float delta)
{
    if (_emotionsModule == nullptr || !_emotionsModule->HasEmotion(tearsEmotions))
        return;
    // The step that uses up the pause still returns, and the tear comes on the next crying tick.
    // With 0.05 left and a delta of 0.1 the timer ends at -0.05, and that overshoot is dropped
    // when a new pause is drawn.
    if (_tearTimer > 0.0f)
    {
        _tearTimer -= delta;
        return;
    }
    // Drawn before the checks below, so a missing controller, point or drop costs a whole pause
    // instead of a retry on every tick.
    _tearTimer = Engine::Random::Range(_minTearPeriod, _maxTearPeriod);
    TearsController* controller = _tearsController.Get();
    if (controller == nullptr || _tearPoints.empty())
        return;
    Engine::Transform* point = _tearPoints[Engine::Random::Range(0, static_cast<int>(_tearPoints.size()))].Get();
    Tear* tear = controller->GetTearPiece();
    if (point == nullptr || tear == nullptr)
        return;
    Engine::Vector3 at = point->GetPosition();
    tear->GetTransform().SetPosition(at);
    // A reused drop must start a fresh fall, not carry on the dissolve clock of its last one.
    tear->Prepare();
    if (Engine::Rigidbody* body = tear->Rigidbody())
        body->SetPosition(at);
}

} // namespace Velmora::Actors
