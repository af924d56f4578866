#pragma once
// A paintable surface drawn through renderers (its own when none are set): it owns the paint texture,
// binds it into the renderers' materials under `_textureName`, keeps a copy of the texture's state
// before each draw for the brush (as "_PreviousMap"), and measures its coverage against
// `_compareTexture` with an ActorTextureComparer. The comparer is advanced when the surface starts,
// each frame while a painter paints it (`_continuousTracker`), and after a painter stops until a
// measurement of the final strokes is in; it ticks only then. Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorTextureComparer.h"
#include "Actors/Scripts/ActorTexturePainter/IActorTrackablePaintable.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Plugins/TexturePainter/BaseRendererPaintable.h"

#include "engine/math/Color.h"
#include "engine/render/assets/Texture.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Texture2D;
}
class PersistentUpdateService;

class ActorPaintable : public Velmora::TexturePainter::BaseRendererPaintable,
                       public IActorTrackablePaintable,
                       public IActivationHandler
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService) { ConstructPaintable(persistentUpdateService); }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Draw(const Velmora::TexturePainter::PaintingInstance& instance, Engine::CommandBuffer& commandBuffer,
              Engine::RenderContext& context, const Engine::RenderingData& renderingData) override;
    void OnBeginDraw(Velmora::TexturePainter::Painter& painter) override;
    void OnEndDraw(Velmora::TexturePainter::Painter& painter) override;

    // The comparer's similarity, or -1 without one.
    float Progress() const override;
    ActorPaintableCategory Category() const override { return _category; }
    bool HasMeasured() const override { return _textureComparer == nullptr || _textureComparer->CompletedTests() > 0; }
    void SetCategory(ActorPaintableCategory category) { _category = category; }
    // Clear the paint texture (made if needed) and its copy to `_defaultColor`, or to `color`.
    void ResetTexture();
    void Fill(const Engine::Color& color);

    int Resolution() const { return _resolution; }
    const std::shared_ptr<Engine::RenderTexture>& PaintTextureCopy() const { return _paintTextureCopy; }
    ActorTextureComparer* TextureComparer() const { return _textureComparer.get(); }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return _renderers; }
    bool IsDrawing() const { return _isDrawing; }
    // One frame of the tick service (public so tests step it).
    void Tick(float deltaTime);

    void OnActivateObject() override { SetEnabled(true); }
    void OnDeactivateObject() override { SetEnabled(false); }
    void OnRigidbodyUpdated(ActivityRigidbody& /*newRigidbody*/) override {}

protected:
    void ConstructPaintable(PersistentUpdateService* persistentUpdateService);
    std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() override;
    std::vector<Engine::Ref<Engine::Renderer>> GetPaintableRenderers() override { return _renderers; }
    // The target texture made when none is set, and the paint texture.
    virtual Engine::TextureFormat CompareTextureFormat() const { return Engine::TextureFormat::RGBA32; }
    virtual Engine::TextureFormat DrawTextureFormat() const { return Engine::TextureFormat::RGBA32; }

    bool _instantiateMaterial = false;
    std::string _textureName = "_Mask1";
    Engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    int _resolution = 1024;
    bool _useTextureCopying = true;
    bool _useComparing = true;
    Engine::AssetPath _compareTexturePath{"", ".png"};
    std::shared_ptr<Engine::Texture2D> _compareTexture;
    bool _continuousTracker = false;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    ActorPaintableCategory _category = ActorPaintableCategory::Default;

private:
    void LoadCompareTexture();
    void RegisterTick();
    void RemoveTick();
    void Clear(const Engine::Color& color);

    std::unique_ptr<ActorTextureComparer> _textureComparer;
    bool _isDrawing = false;
    std::shared_ptr<Engine::RenderTexture> _paintTextureCopy;
    // Measurements that must have finished before the strokes a painter left are measured; 0: none owed.
    int64_t _measuredAfterStroke = 0;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _isUpdateRegistered = false;
};
