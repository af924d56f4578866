/*
 * Turns a body's measured motion into the leg blend parameters of its animator. Construct has to
 * run before OnEnable, because it supplies both the update service and the handle that
 * registration dereferences. While the component is enabled, Tick reads the speed meter, brings
 * the direction into the root's local space, eases the stored values toward it and writes them to
 * the animator. OnDisable ends the ticking but leaves the eased values, so the next enable
 * continues from them.
 */
#include "Actors/Modules/LocomotionAnimator/SimpleLegAnimator.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SimpleLegAnimator)

SimpleLegAnimator::~SimpleLegAnimator() = default;

void SimpleLegAnimator::Construct(Velmora::Actors::BodyReferencesModule&,
                                  Velmora::Actors::AnimatorModule& animatorModule, ImposterModule*,
                                  PersistentUpdateService& persistentUpdateService)
{
    _animatorModule = &animatorModule;
    _persistentUpdateService = &persistentUpdateService;
    // Made only once, so a repeated Construct keeps the handle that an earlier registration was
    // made with.
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void SimpleLegAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("_speedometer", _speedometer);
    archive.Field("_movingType", _movingType);
    archive.Field("_speedLerp", _speedLerp);
    archive.Field("_angularLerp", _angularLerp);
}

void SimpleLegAnimator::OnEnable()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, true);
    if (_animatorModule != nullptr)
        _animatorModule->CrossFadeInFixedTime(Engine::Animator::StringToHash("Strafe"), 0.2f);
}

void SimpleLegAnimator::OnDisable()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void SimpleLegAnimator::Tick(float dt)
{
    if (_animatorModule == nullptr)
        return;
    Engine::Vector3 w = _speedometer ? _speedometer->DirectionGlobal() : Engine::Vector3(0.0f);
    Engine::Vector3 l = _animatorModule->Root().InverseTransformDirection(w);
    // Local x is sideways and z is forward. The step has a constant rate: at 10 per second and a
    // dt of 0.02 the input moves by at most 0.2 a tick. Without a speed meter the goal is zero, so
    // the legs ease to rest.
    _movementInput = Engine::MoveTowards(_movementInput, Engine::Vector2(l.x, l.z), _speedLerp * dt);
    // Capped at 1 from above only, so faster turning leaves the blend value at 1.
    float turn = std::min(_speedometer ? _speedometer->WorldAngularSpeed() : 0.0f, 1.0f);
    _angularSpeed = Engine::Mathf::MoveTowards(_angularSpeed, turn, _angularLerp * dt);
    if (Engine::Animator* animator = _animatorModule->Animator())
    {
        animator->SetFloat("TurnDirection", _angularSpeed);
        animator->SetFloat("StrafeForward", _movementInput.y);
        animator->SetFloat("StrafeDirection", _movementInput.x);
        animator->SetFloat("MovingType", _movingType);
    }
}
