#include "Actors/Modules/Hair/HairClampWearing.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Texture2D.h"

BIRDTOWN_REGISTER_COMPONENT(HairClampWearing)

void HairClampWearing::Serialize(Engine::Archive& archive)
{
    archive.Field("Texture", _texturePath);
}

std::shared_ptr<Engine::Texture2D> HairClampWearing::Texture()
{
    if (_texture == nullptr && !_texturePath.empty())
    {
        _texture = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadTexture(_texturePath);
        if (_texture == nullptr)
        {
            Engine::Log::Error("[HairClampWearing] Clamp texture {} is missing", _texturePath);
            _texturePath.clear();
        }
    }
    return _texture;
}
