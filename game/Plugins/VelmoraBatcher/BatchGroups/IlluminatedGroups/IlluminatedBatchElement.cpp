/*
 * Feeds one scenery object into an IlluminatedBatchGroup. Enabling, disabling and the two forced
 * calls end in OnWakeUp or OnSleep, which the group subscribes to in order to add or remove the
 * element. CalculateSHData supplies the light, both as the default instance data and again just
 * before batching. The sleep flag decides whether enabling and disabling are reported at all.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/IlluminatedBatchElement.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"
#include "Plugins/VelmoraBatcher/BatcherUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/lighting/LightProbeVolume.h"

BIRDTOWN_REGISTER_COMPONENT(IlluminatedBatchElement)

void IlluminatedBatchElement::Serialize(Engine::Archive& archive)
{
    archive.Field("IsSleeping", _isSleeping);
    archive.Field("GroupMaterial", _groupMaterial);
    archive.Field("DistanceCheckAgent", _distanceCheckAgent);
}

void IlluminatedBatchElement::SetDistanceCheckAgent(DistanceCheckAgent* agent)
{
    _distanceCheckAgent = agent;
}

void IlluminatedBatchElement::OnAwake()
{
    // Always the nearest agent among its parents, whatever the scene assigned.
    _distanceCheckAgent = GetComponentInParent<DistanceCheckAgent>(true);
    // A missing agent is only logged; the element carries on with a null agent, so users of
    // GetDistanceCheckAgent must allow for that.
    if (!_distanceCheckAgent)
        Engine::Log::Error("[IlluminatedBatchElement] DistanceCheckAgent not found in parent hierarchy of element {}",
                           Velmora::Batcher::BatcherUtils::GetGameObjectPath(GetGameObject()));
}

SHData IlluminatedBatchElement::CalculateSHData() const
{
    const Engine::Renderer* renderer = GetRenderer();
    // The method is const, so a renderer found this way is used for this call and not stored.
    if (renderer == nullptr)
        renderer = GetComponent<Engine::Renderer>();
    const Engine::Vector3 centre = renderer != nullptr ? renderer->GetBounds().center : GetTransform().GetPosition();
    if (const auto sample = Engine::LightProbeVolume::Sample(GetGameObject().GetScene(), centre))
        return SHData::Pack(*sample);
    // A scene without probes lights the element with the flat ambient of every other lit surface,
    // rather than leaving it black.
    Engine::Vector3 ambient(1.0f);
    // White stays in place when the runtime has no render world.
    if (Engine::RenderWorld* world = Engine::RenderWorld::Find(GetRuntime()))
        ambient = Engine::Vector3(world->Settings().AmbientColor.r, world->Settings().AmbientColor.g,
                                  world->Settings().AmbientColor.b);
    return SHData::Pack(Engine::SphericalHarmonicsL2::Constant(ambient));
}

void IlluminatedBatchElement::OnElementWillBeBatched()
{
    SetInstanceData(CalculateSHData());
}

// A new element starts as not batchable, with its current pose and time recorded and the full
// JoinWait still to run.
Velmora::Batcher::TransformBasedBatchSharedData IlluminatedBatchElement::CreateDefaultSharedData()
{
    Velmora::Batcher::TransformBasedBatchSharedData data;
    data.BatchState = Velmora::Batcher::BatchState::CannotBeBatched;
    data.lastPosition = GetTransform().GetPosition();
    data.lastRotation = GetTransform().GetRotation();
    data.lastScale = GetTransform().GetLossyScale();
    data.lastTime = GetWorld().GetTime().GameTime();
    data.remainingTime = DefaultBatchElement::JoinWait;
    return data;
}

void IlluminatedBatchElement::OnEnable()
{
    // A sleeping element stays out of its group when its object is enabled; ForceWake brings it
    // back.
    if (!_isSleeping)
        OnWakeUp.Invoke(*this);
}

void IlluminatedBatchElement::OnDisable()
{
    if (!_isSleeping)
        OnSleep.Invoke(*this);
}

void IlluminatedBatchElement::ForceWake()
{
    _isSleeping = false;
    OnWakeUp.Invoke(*this);
}

// The flag and the count change before the event, so handlers already see the element asleep. The
// event is raised even if it was asleep before.
void IlluminatedBatchElement::ForceSleep()
{
    _isSleeping = true;
    ++_forcedSleeps;
    OnSleep.Invoke(*this);
}
