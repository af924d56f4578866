#include "NPC/States/Idle/IdleStateBase.h"

#include "Actors/Modules/Attention/AttentionModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdleStateBase)

void IdleStateBase::ConstructBase(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                                  Velmora::VR::Locomotion::Locomotion* locomotion)
{
    _sensorModule = sensorModule;
    _attentionModule = &attentionModule;
    _locomotion = locomotion;
}

void IdleStateBase::OnInitializeState()
{
    if (_targetPoint)
        return;
    // The point stays in the world, not under the actor: the actor walks away from its idle place and
    // must find it where it was.
    Engine::GameObject& point = GetScene().CreateGameObject("IdlePoint");
    point.GetTransform().SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
    _targetPoint = &point.GetTransform();
}

void IdleStateBase::OnDestroy()
{
    if (Engine::Transform* point = _targetPoint.Get(); point != nullptr && !point->GetGameObject().IsPendingDestroy())
        Engine::Object::Destroy(&point->GetGameObject());
}

void IdleStateBase::PlaceIdlePoint(const Engine::Transform& where)
{
    if (Engine::Transform* point = _targetPoint.Get())
        point->SetPositionAndRotation(where.GetPosition(), where.GetRotation());
}

void IdleStateBase::OnStartState()
{
    if (IPlayerAreaSensor* sensor = _sensorModule.Get())
    {
        if (!_enterConnection)
            _enterConnection = sensor->OnPlayerEnterArea().Subscribe([this] { OnPlayerEnterArea(); });
        if (!_exitConnection)
            _exitConnection = sensor->OnPlayerExitArea().Subscribe([this] { OnPlayerExitArea(); });
    }
    _hasStartedOnce = true;
}

void IdleStateBase::OnEndState(bool)
{
    if (IPlayerAreaSensor* sensor = _sensorModule.Get())
    {
        sensor->OnPlayerEnterArea().Unsubscribe(_enterConnection);
        sensor->OnPlayerExitArea().Unsubscribe(_exitConnection);
    }
    _enterConnection = {};
    _exitConnection = {};
    // Looking at the bird belongs to the idle activity: later states do not inherit it.
    StopWatchingDetection();
}

void IdleStateBase::OnPlayerEnterArea()
{
    IPlayerAreaSensor* sensor = _sensorModule.Get();
    if (sensor == nullptr)
        return;
    if (!_detectedConnection)
        _detectedConnection = sensor->OnPlayerDetected().Subscribe([this] { OnPlayerDetected(); });
    if (!_lostConnection)
        _lostConnection = sensor->OnPlayerLost().Subscribe([this] { OnPlayerLost(); });
}

void IdleStateBase::OnPlayerExitArea()
{
    StopWatchingDetection();
}

void IdleStateBase::StopWatchingDetection()
{
    if (IPlayerAreaSensor* sensor = _sensorModule.Get())
    {
        sensor->OnPlayerDetected().Unsubscribe(_detectedConnection);
        sensor->OnPlayerLost().Unsubscribe(_lostConnection);
    }
    _detectedConnection = {};
    _lostConnection = {};
}

Engine::Transform* IdleStateBase::BirdTransform() const
{
    Velmora::VR::Locomotion::Locomotion* bird = _locomotion.Get();
    return bird != nullptr ? bird->LocomotionRigTransform() : nullptr;
}

void IdleStateBase::OnPlayerDetected()
{
    if (Engine::Transform* bird = BirdTransform(); bird != nullptr && _attentionModule != nullptr)
        _attentionModule->SetTarget(bird, -1.0f, true);
}

void IdleStateBase::OnPlayerLost()
{
    if (_attentionModule == nullptr)
        return;
    Engine::Transform* bird = BirdTransform();
    if (bird == nullptr || _attentionModule->Target() == bird)
        _attentionModule->SetTarget(nullptr, -1.0f, true);
}

} // namespace Velmora::Zoo::Actors
