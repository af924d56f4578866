/*
 * Turns area enter and leave events from the distance check system into a block on the fly state.
 * Awake subscribes two bound callbacks and OnDestroy removes them with the same agent type, zone
 * type and function, so those fields must not change in between. Without a distance check system
 * only the block on wake applies.
 */
#include "Player/FlyPrototype/DCAreaFlyStateBlocker.h"

#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DCAreaFlyStateBlocker)

void DCAreaFlyStateBlocker::Serialize(Engine::Archive& archive)
{
    archive.Field("_blockOnAwake", _blockOnAwake);
    archive.Field("_flyState", _flyState);
    archive.Field("_areaZoneType", _areaZoneType);
    archive.Field("_playerType", _playerType);
}

void DCAreaFlyStateBlocker::Awake()
{
    if (_distanceCheckSystem != nullptr)
    {
        // The bound callbacks are kept as members because removal needs the same ones that were
        // registered.
        _inArea = AreaEventCallback::Bind<&DCAreaFlyStateBlocker::OnAgentInArea>(*this);
        _leaveArea = AreaEventCallback::Bind<&DCAreaFlyStateBlocker::OnAgentLeaveArea>(*this);
        _distanceCheckSystem->RegisterEventOnInArea(_playerType, _areaZoneType, AreaFunction::Any, _inArea);
        _distanceCheckSystem->RegisterEventOnLeaveArea(_playerType, _areaZoneType, AreaFunction::Any, _leaveArea);
    }
    if (_blockOnAwake)
        if (FlyState* flyState = _flyState.Get())
            flyState->SetBlockFlying(true);
}

void DCAreaFlyStateBlocker::OnDestroy()
{
    // An unset callback means Awake never subscribed, so there is nothing to remove.
    if (_distanceCheckSystem == nullptr || !_inArea)
        return;
    _distanceCheckSystem->RemoveEventOnInArea(_playerType, _areaZoneType, AreaFunction::Any, _inArea);
    _distanceCheckSystem->RemoveEventOnLeaveArea(_playerType, _areaZoneType, AreaFunction::Any, _leaveArea);
}

void DCAreaFlyStateBlocker::OnAgentInArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // The reference is read at each event, so a fly state that is gone is simply passed over.
    if (FlyState* flyState = _flyState.Get())
        flyState->SetBlockFlying(true);
}

void DCAreaFlyStateBlocker::OnAgentLeaveArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    if (FlyState* flyState = _flyState.Get())
        flyState->SetBlockFlying(false);
}
