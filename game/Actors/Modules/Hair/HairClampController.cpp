#include "Actors/Modules/Hair/HairClampController.h"

#include "Actors/Modules/Hair/HairClampWearing.h"
#include "Plugins/TexturePainter/Utils/PaintingUtils.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(HairClampController)

void HairClampController::Serialize(Engine::Archive& archive)
{
    archive.Field("_renderer", _renderer);
    archive.Field("_headSockets", _headSockets);
    archive.Field("_resolution", _resolution);
    archive.Field("_blitMaterial", _blitMaterial);
}

void HairClampController::Awake()
{
    Engine::RenderTextureDescriptor descriptor;
    descriptor.Width = std::clamp(_resolution, 1, 1024);
    descriptor.Height = descriptor.Width;
    descriptor.ColorFormat = Engine::TextureFormat::RGBA32;
    descriptor.DepthBits = 0;
    _texture = std::make_shared<Engine::RenderTexture>(descriptor, GetGameObject().GetName() + " clamps");
    _textureCopy = std::make_shared<Engine::RenderTexture>(descriptor, GetGameObject().GetName() + " clamps copy");
    const Engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _texture, white);
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _textureCopy, white);
    std::shared_ptr<Engine::Material> source =
        _blitMaterial.Empty() ? nullptr
                              : Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(_blitMaterial.Path);
    if (source != nullptr)
        _blitMaterialCopy = std::make_shared<Engine::Material>(*source);
    else
        Engine::Log::Error("[HairClampController] Blit material {} is missing; clamps do not show", _blitMaterial.Path);
}

void HairClampController::Start()
{
    // After every Awake: the hair's paintable gives the renderer its own materials when it wakes.
    if (Engine::Renderer* renderer = _renderer.Get())
    {
        static const int clampId = Engine::Shader::PropertyToID("_HairClampTex");
        for (const auto& material : renderer->SharedMaterials())
            if (material != nullptr)
                material->SetTexture(clampId, _texture);
    }
}

void HairClampController::OnEnable()
{
    _connections.clear();
    for (const auto& socketRef : _headSockets)
        if (SocketBase* socket = socketRef.Get())
        {
            _connections.push_back(
                socket->Attached.Subscribe([this](Socketable* s, bool flag) { OnAttached(s, flag); }));
            _connections.push_back(socket->Unattached.Subscribe([this](Socketable* s) { OnUnattached(s); }));
        }
}

void HairClampController::OnDisable()
{
    _connections.clear();
}

void HairClampController::OnDestroy()
{
    _connections.clear();
    if (_texture != nullptr)
        _texture->Release();
    if (_textureCopy != nullptr)
        _textureCopy->Release();
}

void HairClampController::OnAttached(Socketable* socketable, bool /*flag*/)
{
    if (socketable != nullptr)
        if (auto* wearing = socketable->GetComponent<HairClampWearing>())
            _clamps.try_emplace(socketable->GetInstanceID(), *socketable, *wearing);
    OnAttachChanged();
}

void HairClampController::OnUnattached(Socketable* socketable)
{
    if (socketable != nullptr)
        _clamps.erase(socketable->GetInstanceID());
    OnAttachChanged();
}

void HairClampController::OnAttachChanged()
{
    const Engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _texture, white);
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _textureCopy, white);
    auto* renderSystem = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    if (renderSystem == nullptr || _blitMaterialCopy == nullptr)
        return;
    static const int paintMapId = Engine::Shader::PropertyToID("_PaintMap");
    for (auto it = _clamps.begin(); it != _clamps.end();)
    {
        // A clamp destroyed while worn leaves without an Unattached.
        if (!it->second.first || !it->second.second)
        {
            it = _clamps.erase(it);
            continue;
        }
        std::shared_ptr<Engine::Texture2D> mask = it->second.second->Texture();
        ++it;
        if (mask == nullptr)
            continue;
        Engine::CommandBuffer commands("HairClamps");
        commands.CopyTexture(_texture, _textureCopy);
        _blitMaterialCopy->SetTexture(paintMapId, _textureCopy);
        commands.Blit(mask, Engine::RenderTargetIdentifier(_texture), _blitMaterialCopy);
        renderSystem->ExecuteCommandBuffer(commands);
    }
}
