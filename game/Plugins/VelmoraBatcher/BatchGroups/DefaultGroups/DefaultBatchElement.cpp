/*
 * Supplies the batcher with a still object's renderer, mesh and starting transform, and tells
 * subscribed groups when the object should join or leave the merged mesh. Two things raise those
 * events: enabling or disabling the object, which stays silent while the sleep flag is set, and
 * the forced calls, which set the flag and always raise the event.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "Plugins/VelmoraBatcher/BatcherUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

BIRDTOWN_REGISTER_COMPONENT(DefaultBatchElement)

void DefaultBatchElement::Serialize(Engine::Archive& archive)
{
    // The forced-sleep count is not archived; it only has meaning when compared within one run.
    archive.Field("IsSleeping", _isSleeping);
    archive.Field("GroupMaterial", _groupMaterial);
    archive.Field("DistanceCheckAgent", _distanceCheckAgent);
    archive.Field("mergedPixelsPerUnit", _mergedPixelsPerUnit);
}

// The mesh comes back null when there is no filter. A coarser level is returned through a pointer
// that shares ownership of the full mesh, so holding the level keeps the whole mesh alive.
void DefaultBatchElement::GetGraphicsTargets(Engine::Renderer*& renderer, std::shared_ptr<Engine::Mesh>& mesh)
{
    renderer = GetComponent<Engine::MeshRenderer>();
    auto* filter = GetComponent<Engine::MeshFilter>();
    mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
    // The level lives as long as the mesh that holds it.
    if (mesh && _mergedPixelsPerUnit > 0.0f && mesh->HasScreenSizeLevels())
        mesh = std::shared_ptr<Engine::Mesh>(mesh, &mesh->ForScreenSize(_mergedPixelsPerUnit));
    UpdateCustomMeshData();
}

void DefaultBatchElement::SetDistanceCheckAgent(DistanceCheckAgent* agent)
{
    _distanceCheckAgent = agent;
}

// An agent already set by the archive or a setter wins over the search.
void DefaultBatchElement::OnAwake()
{
    // What the editor's reset fills in: the nearest agent on this object or above it.
    if (!_distanceCheckAgent)
        _distanceCheckAgent = GetComponentInParent<DistanceCheckAgent>(true);
    if (!_distanceCheckAgent)
        Engine::Log::Error("[DefaultBatchElement] DistanceCheckAgent not found in parent hierarchy of element {}",
                           Velmora::Batcher::BatcherUtils::GetGameObjectPath(GetGameObject()));
}

// Starts as not batchable with the full wait of 10 seconds left. The world position, rotation and
// scale recorded here are the baseline for later movement checks.
Velmora::Batcher::TransformBasedBatchSharedData DefaultBatchElement::CreateDefaultSharedData()
{
    Velmora::Batcher::TransformBasedBatchSharedData data;
    data.BatchState = Velmora::Batcher::BatchState::CannotBeBatched;
    data.lastPosition = GetTransform().GetPosition();
    data.lastRotation = GetTransform().GetRotation();
    data.lastScale = GetTransform().GetLossyScale();
    data.lastTime = GetWorld().GetTime().GameTime();
    data.remainingTime = JoinWait;
    return data;
}

void DefaultBatchElement::OnEnable()
{
    if (!_isSleeping)
        OnWakeUp.Invoke(*this);
}

void DefaultBatchElement::OnDisable()
{
    if (!_isSleeping)
        OnSleep.Invoke(*this);
}

// The count stays as it is, so a delayed wake started before the sleep still sees a difference and
// does nothing.
void DefaultBatchElement::ForceWake()
{
    _isSleeping = false;
    OnWakeUp.Invoke(*this);
}

// The flag and the count change before the event, so listeners already see the new state. The
// count must only grow: if it went back down, an older snapshot could match again.
void DefaultBatchElement::ForceSleep()
{
    _isSleeping = true;
    ++_forcedSleeps;
    OnSleep.Invoke(*this);
}
