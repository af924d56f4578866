/*
 * Keeps a fixed pool of tear drops. Fill builds them switched off through the container, and
 * GetTearPiece hands them out in turn, moving each to the back of the queue, so no drop is created
 * while the actor cries. The drop comes back as it is; calling Tear::Prepare is left to the
 * caller.
 */
#include "Actors/Modules/Tears/TearsController.h"

#include "Actors/Modules/Tears/Tear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(TearsController)

void TearsController::Serialize(Engine::Archive& archive)
{
    archive.Field("_scale", _scale);
    archive.Field("_dissolveDelay", _dissolveDelay);
    archive.Field("_tearBuffer", _tearBuffer);
    archive.Field("_tearPrefab", _tearPrefab);
    archive.Field("_maxProjectiles", _maxProjectiles);
}

void TearsController::Fill(Engine::DiContainer& container)
{
    // A filled pool is kept, so a repeated call adds no drops.
    if (!_tearPieces.empty())
        return;
    for (int i = 0; i < _maxProjectiles; ++i)
    {
        Engine::GameObject* drop = container.InstantiateTemplate(_tearPrefab);
        if (drop == nullptr)
        {
            Engine::Log::Error("[TearsController] No tear drop template '{}'", _tearPrefab);
            // Drops built before a failure stay in the pool, which is then merely smaller.
            return;
        }
        Tear* tear = drop->GetComponent<Tear>();
        if (tear == nullptr)
        {
            Engine::Log::Error("[TearsController] Template '{}' has no Tear", _tearPrefab);
            Engine::Object::Destroy(drop);
            return;
        }
        // Switched off at once, so a waiting drop neither falls nor counts toward its dissolve.
        drop->SetActive(false);
        if (Engine::Transform* buffer = _tearBuffer.Get())
            drop->GetTransform().SetParent(buffer, false);
        _tearPieces.emplace_back(tear);
    }
}

Tear* TearsController::GetTearPiece()
{
    while (!_tearPieces.empty())
    {
        Engine::Ref<Tear> tear = _tearPieces.front();
        _tearPieces.pop_front();
        if (tear.Get() == nullptr)
            continue; // destroyed with its scene
        // Goes to the back while still in use: with 3 drops, the fourth call returns the first one
        // again, even if it is still falling.
        _tearPieces.push_back(tear);
        return tear.Get();
    }
    // Reached when the pool was never filled or its drops have all been destroyed, so callers must
    // expect null.
    return nullptr;
}

} // namespace Velmora::Actors
