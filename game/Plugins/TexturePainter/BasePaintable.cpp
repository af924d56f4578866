/*
 * Ties a paint texture's life to its component: the subclass's CreateRenderTexture makes it on
 * waking or at first request, and destruction releases it.
 */
#include "Plugins/TexturePainter/BasePaintable.h"

#include "Plugins/TexturePainter/Utils/IDGenerator.h"

#include "engine/render/assets/RenderTexture.h"
#include "engine/serialization/Archive.h"

namespace Velmora::TexturePainter
{

void BasePaintable::Serialize(Engine::Archive& archive)
{
    Behaviour::Serialize(archive);
    archive.Field("createTextureOnAwake", createTextureOnAwake);
}

void BasePaintable::Awake()
{
    _id = IDGenerator::GetNext();
    if (createTextureOnAwake)
        _renderTexture = CreateRenderTexture();
}

void BasePaintable::OnDestroy()
{
    // Null when the texture was never made. Release is explicit because other holders of the
    // pointer may keep the object alive after the reset.
    if (_renderTexture != nullptr)
        _renderTexture->Release();
    _renderTexture.reset();
}

const std::shared_ptr<Engine::RenderTexture>& BasePaintable::PaintTexture()
{
    if (_renderTexture == nullptr)
        _renderTexture = CreateRenderTexture();
    return _renderTexture;
}

} // namespace Velmora::TexturePainter
