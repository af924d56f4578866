/*
 * Shows and hides the actor's skeleton by switching the renderer's whole object, with one flag
 * pairing the calls.
 */
#include "Actors/Modules/Shocker/ShockerModule.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ShockerModule)

void ShockerModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_skeletonRenderer", _skeletonRenderer);
}

void ShockerModule::SetShockOn()
{
    if (_isShocked)
        return;
    _isShocked = true;
    if (Engine::SkinnedMeshRenderer* skeleton = _skeletonRenderer.Get())
        skeleton->GetGameObject().SetActive(true);
}

void ShockerModule::SetShockOff()
{
    // Without a shock running the skeleton object is left as it is, so a repeated or early call
    // changes nothing.
    if (!_isShocked)
        return;
    _isShocked = false;
    if (Engine::SkinnedMeshRenderer* skeleton = _skeletonRenderer.Get())
        skeleton->GetGameObject().SetActive(false);
}

} // namespace Velmora::Actors
