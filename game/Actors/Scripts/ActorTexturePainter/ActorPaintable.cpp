/*
 * Gives an actor a paint texture, shows it through the renderers' materials and measures how close
 * it comes to a target texture. Awake settles the target and with it the resolution;
 * CreateRenderTexture then builds the paint texture, the optional copy and the comparer. Strokes
 * arrive between OnBeginDraw and OnEndDraw. Measuring is driven by Tick, which is registered with
 * the update service only while a stroke runs or a result is owed. Progress reads the comparer's
 * latest similarity.
 */
#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Plugins/TexturePainter/Data/PaintingInstance.h"
#include "Plugins/TexturePainter/Utils/PaintingUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"

#include <algorithm>
#include <exception>

BIRDTOWN_REGISTER_COMPONENT(ActorPaintable)

namespace
{
// A target loaded in another format keeps only what the comparer reads: its red (or alpha) byte per
// pixel for a one-channel target, the byte spread over RGBA for a four-channel one.
std::shared_ptr<Engine::Texture2D> ConvertTarget(const Engine::Texture2D& source, Engine::TextureFormat format)
{
    auto converted =
        std::make_shared<Engine::Texture2D>(source.Width(), source.Height(), format, false, source.GetName());
    const int sourceBytes = Engine::BytesPerPixel(source.Format());
    const int targetBytes = Engine::BytesPerPixel(format);
    const uint8_t* in = source.RawData();
    uint8_t* out = converted->RawData();
    const int pixels = source.Width() * source.Height();
    // When the source has fewer bytes per pixel, its last byte fills the rest: two bytes (r, g)
    // become r, g, g, g in a four-byte target. With more, the surplus is dropped.
    for (int i = 0; i < pixels; ++i)
        for (int c = 0; c < targetBytes; ++c)
            out[i * targetBytes + c] = in[i * sourceBytes + std::min(c, sourceBytes - 1)];
    converted->Apply(false);
    return converted;
}
} // namespace

// Without this call, or with a null service, RegisterTick does nothing. Start and OnEndDraw still
// request their single measurements, but none follow from Tick.
void ActorPaintable::ConstructPaintable(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void ActorPaintable::Serialize(Engine::Archive& archive)
{
    BaseRendererPaintable::Serialize(archive);
    archive.Field("_instantiateMaterial", _instantiateMaterial);
    archive.Field("_textureName", _textureName);
    archive.Field("_defaultColor", _defaultColor);
    archive.Field("_resolution", _resolution);
    archive.Field("_useTextureCopying", _useTextureCopying);
    archive.Field("_useComparing", _useComparing);
    // The key fills the path; the member called _compareTexture holds the texture loaded from it.
    archive.Field("_compareTexture", _compareTexturePath);
    archive.Field("_continuousTracker", _continuousTracker);
    archive.Field("_renderers", _renderers);
    archive.Field("Category", _category);
}

// On return _compareTexture is never null, has the format CompareTextureFormat() and is
// _resolution pixels wide. A texture that is already set is kept and the path is not loaded. A
// missing or non-square file ends in the same blank target as an empty path, with an error logged.
void ActorPaintable::LoadCompareTexture()
{
    if (_compareTexture == nullptr && !_compareTexturePath.Empty())
    {
        auto loaded = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadTexture(_compareTexturePath.Path);
        if (loaded == nullptr)
            Engine::Log::Error(
                "[ActorPaintable] Target texture {} is missing; coverage is measured against an empty one",
                _compareTexturePath.Path);
        else if (loaded->Width() != loaded->Height())
            Engine::Log::Error("[ActorPaintable] Target texture {} is not square; coverage is measured against an "
                               "empty one",
                               _compareTexturePath.Path);
        else
            _compareTexture = loaded;
    }
    if (_compareTexture != nullptr)
    {
        // The paint texture must hold as many pixels as the target the comparer walks.
        _resolution = _compareTexture->Width();
        if (_compareTexture->Format() != CompareTextureFormat())
            _compareTexture = ConvertTarget(*_compareTexture, CompareTextureFormat());
    }
    else
    {
        // Guards against a zero or negative size from scene data.
        _resolution = std::max(_resolution, 1);
        _compareTexture = std::make_shared<Engine::Texture2D>(_resolution, _resolution, CompareTextureFormat(), false,
                                                              GetGameObject().GetName() + " target");
    }
}

void ActorPaintable::Awake()
{
    // An empty list in scene data means the renderer on this object, if it has one.
    if (_renderers.empty())
        if (auto* own = GetComponent<Engine::Renderer>())
            _renderers.emplace_back(own);
    // CreateRenderTexture takes its size and the comparer's target from what this sets, so it has
    // to come before the base's Awake.
    LoadCompareTexture();
    BaseRendererPaintable::Awake();
}

void ActorPaintable::Start()
{
    // Requests a first measurement so that Progress does not have to wait for a stroke.
    if (_useComparing && _textureComparer != nullptr)
        _textureComparer->Update();
}

void ActorPaintable::OnEnable()
{
    // OnDisable removes the tick but keeps both fields, so an interrupted stroke or an owed
    // measurement resumes here.
    if (_isDrawing || _measuredAfterStroke > 0)
        RegisterTick();
}

void ActorPaintable::OnDisable()
{
    RemoveTick();
}

void ActorPaintable::RegisterTick()
{
    // The flag keeps the handle from being registered twice. A disabled component is turned away
    // and picked up again by OnEnable.
    if (_persistentUpdateService != nullptr && _updateHandle && !_isUpdateRegistered && IsActiveAndEnabled())
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, true);
        _isUpdateRegistered = true;
    }
}

void ActorPaintable::RemoveTick()
{
    if (_isUpdateRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _isUpdateRegistered = false;
}

void ActorPaintable::OnDestroy()
{
    // The comparer was built on the paint texture, so it is shut down before the base's teardown.
    if (_textureComparer != nullptr)
        _textureComparer->Dispose();
    _textureComparer.reset();
    if (_paintTextureCopy != nullptr)
        _paintTextureCopy->Release();
    _paintTextureCopy.reset();
    BaseRendererPaintable::OnDestroy();
}

std::shared_ptr<Engine::RenderTexture> ActorPaintable::CreateRenderTexture()
{
    Engine::RenderTextureDescriptor descriptor;
    descriptor.Width = _resolution;
    descriptor.Height = _resolution;
    descriptor.ColorFormat = DrawTextureFormat();
    descriptor.DepthBits = 0;
    auto texture = std::make_shared<Engine::RenderTexture>(descriptor, GetGameObject().GetName() + " paint");
    // Cleared before any material or the comparer gets it, so neither sees undefined contents.
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), texture, _defaultColor);
    if (_useTextureCopying)
    {
        // Made from the same descriptor, because Draw copies the whole paint texture into it.
        _paintTextureCopy =
            std::make_shared<Engine::RenderTexture>(descriptor, GetGameObject().GetName() + " paint copy");
        Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _paintTextureCopy, _defaultColor);
    }

    Engine::Renderer* first = _renderers.empty() ? nullptr : _renderers.front().Get();
    if (first != nullptr)
    {
        const int textureId = Engine::Shader::PropertyToID(_textureName);
        // With _instantiateMaterial the first renderer's materials are copied and every listed
        // renderer gets the first copy. All of them then show this actor's paint while the shared
        // materials stay untouched.
        if (_instantiateMaterial)
        {
            std::vector<std::shared_ptr<Engine::Material>> copies;
            for (const auto& material : first->SharedMaterials())
                if (material != nullptr)
                {
                    copies.push_back(std::make_shared<Engine::Material>(*material));
                    copies.back()->SetTexture(textureId, texture);
                }
            if (!copies.empty())
                for (auto& renderer : _renderers)
                    if (renderer)
                        renderer->SetSharedMaterial(copies.front());
        }
        else
        {
            // Writes into the shared materials themselves, so anything else drawn with them shows
            // this paint as well. Only the first renderer's materials are changed.
            for (const auto& material : first->SharedMaterials())
                if (material != nullptr)
                    material->SetTexture(textureId, texture);
        }
    }

    if (_useComparing)
    {
        try
        {
            _textureComparer = std::make_unique<ActorTextureComparer>(GetRuntime(), _compareTexture, texture);
        }
        catch (const std::exception& e)
        {
            // A comparer that cannot be built does not stop the painting: _textureComparer stays
            // unset and the measuring steps are skipped.
            Engine::Log::Error("[ActorPaintable] {}", e.what());
        }
    }
    return texture;
}

void ActorPaintable::Draw(const Velmora::TexturePainter::PaintingInstance& instance,
                          Engine::CommandBuffer& commandBuffer, Engine::RenderContext& context,
                          const Engine::RenderingData& renderingData)
{
    if (_useTextureCopying && _paintTextureCopy != nullptr)
    {
        // Recorded before the base draws, so the paint material reads the picture as it was before
        // this draw and not the texture being written.
        commandBuffer.CopyTexture(PaintTexture(), _paintTextureCopy);
        static const int previousMap = Engine::Shader::PropertyToID("_PreviousMap");
        if (instance.PaintMaterial != nullptr)
            instance.PaintMaterial->SetTexture(previousMap, _paintTextureCopy);
    }
    BaseRendererPaintable::Draw(instance, commandBuffer, context, renderingData);
}

void ActorPaintable::OnBeginDraw(Velmora::TexturePainter::Painter& /*painter*/)
{
    _isDrawing = true;
    RegisterTick();
}

void ActorPaintable::OnEndDraw(Velmora::TexturePainter::Painter& /*painter*/)
{
    if (_useComparing && _textureComparer != nullptr)
    {
        // A measurement already in flight may have read the texture before the last strokes: then one
        // more must follow it.
        const bool wasMeasuring = _textureComparer->IsPerformingTest();
        _textureComparer->Update();
        // A count for CompletedTests to reach, not a flag. With 7 tests completed it becomes 8 if
        // the comparer was idle and 9 if a test was running.
        _measuredAfterStroke = _textureComparer->CompletedTests() + (wasMeasuring ? 2 : 1);
    }
    _isDrawing = false;
    // Needed when no tick is registered any more; otherwise it changes nothing.
    RegisterTick();
}

void ActorPaintable::Tick(float /*deltaTime*/)
{
    if (_useComparing && _textureComparer != nullptr)
    {
        // Mid-stroke measuring needs _continuousTracker. Otherwise updates go on until the owed
        // count is reached: with 8 owed, 7 completed asks again, and 8 completed resets the field
        // to 0, which lets the tick be removed below.
        if (_continuousTracker && _isDrawing)
            _textureComparer->Update();
        else if (_measuredAfterStroke > _textureComparer->CompletedTests())
            _textureComparer->Update();
        else
            _measuredAfterStroke = 0;
    }
    // Ticks only while painted or while the measurement of the last strokes is owed.
    if (!_isDrawing && _measuredAfterStroke == 0)
        RemoveTick();
}

float ActorPaintable::Progress() const
{
    // -1 means there is no comparer, either because comparing is off or because it could not be
    // built.
    return _textureComparer != nullptr ? _textureComparer->Similarity() : -1.0f;
}

// Wipes the copy as well, so both textures hold the same colour. It requests no measurement, so
// Progress does not follow at once.
void ActorPaintable::Clear(const Engine::Color& color)
{
    Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), PaintTexture(), color);
    if (_paintTextureCopy != nullptr)
        Velmora::TexturePainter::PaintingUtils::ClearRenderTexture(GetRuntime(), _paintTextureCopy, color);
}

void ActorPaintable::ResetTexture()
{
    // The same colour the texture was created with.
    Clear(_defaultColor);
}

void ActorPaintable::Fill(const Engine::Color& color)
{
    Clear(color);
}
