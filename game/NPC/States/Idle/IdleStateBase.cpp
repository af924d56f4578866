#include "NPC/States/Idle/IdleStateBase.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdleStateBase)

void IdleStateBase::ConstructBase(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                                  IListenerRigSource* playerRig)
{
    _sensorModule = sensorModule;
    _attentionModule = &attentionModule;
    _playerRig = playerRig;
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
    StopWatchingBodySockets();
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
        // A state entered with the bird already about (back at the spot after a walk) picks up where the
        // sensor stands instead of waiting for the bird to leave and come back.
        if (sensor->IsPlayerInArea())
        {
            OnPlayerEnterArea();
            if (sensor->IsPlayerDetected())
                OnPlayerDetected();
        }
    }
    _hasStartedOnce = true;
}

void IdleStateBase::OnEndState(bool)
{
    _enterConnection.Reset();
    _exitConnection.Reset();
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
    // The sensor reports the exit before the loss of a standing detection: let go of the bird here.
    if (IsWatchingDetection())
        OnPlayerLost();
    StopWatchingDetection();
}

void IdleStateBase::StopWatchingDetection()
{
    _detectedConnection.Reset();
    _lostConnection.Reset();
}

Engine::Transform* IdleStateBase::BirdTransform() const
{
    IListenerRigSource* rig = _playerRig.Get();
    return rig != nullptr ? rig->LocomotionRigTransform() : nullptr;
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

void IdleStateBase::WatchBodySockets(const Velmora::Actors::BodyReferencesModule& bodyReferences, bool attach,
                                     bool detach)
{
    StopWatchingBodySockets();
    for (const Engine::Ref<SocketBase>& ref : bodyReferences.Sockets())
    {
        SocketBase* socket = ref.Get();
        if (socket == nullptr)
            continue;
        if (attach)
            _socketWatches.push_back(socket->Attached.Subscribe([this](Socketable* socketable, bool forced)
                                                                { OnAttach(socketable, forced); }));
        if (detach)
            _socketWatches.push_back(
                socket->Unattached.Subscribe([this](Socketable* socketable) { OnDetach(socketable); }));
    }
}

void IdleStateBase::StopWatchingBodySockets()
{
    _socketWatches.clear();
}

void IdleStateBase::ChangeToFight()
{
    Velmora::Actors::StateBase* fight = nullptr;
    if (StateMachine()->TryGetState(ActorStates::ActorFight, fight))
        StateMachine()->ChangeState(ActorStates::ActorFight);
    else
        StateMachine()->ChangeState(ActorStates::ActorPanicRun);
}

} // namespace Velmora::Zoo::Actors
