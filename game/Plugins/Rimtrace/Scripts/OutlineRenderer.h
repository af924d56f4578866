#pragma once
// Gives one object an outline (a band grown along smooth normals around its silhouette), a tint laid
// over it, or both; each shown always, with the depth test, or only where hidden, and faded in and
// out. Prepares one merged mesh with smooth normals and its materials (shared through MaterialsCache)
// at start; the outline pass draws it while it is listed by OutlineRenderingManager. Game code switches
// it with Activate and Deactivate (pickups, shop pedestals, world buttons). A component; main thread.

#include "GeneralTools/StaticList/IStaticListElement.h"
#include "Plugins/Rimtrace/Scripts/InternalDrawParams.h"
#include "Plugins/Rimtrace/Scripts/OutlineView.h"
#include "Plugins/Rimtrace/Scripts/VisibilityMode.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class CommandBuffer;
class Material;
class Mesh;
class Renderer;
} // namespace Engine

class OutlineRenderer : public Engine::Behaviour, public IStaticListElement
{
public:
    ~OutlineRenderer() override;
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Calling either in the state it is in does nothing.
    virtual void Activate();
    virtual void Deactivate();

    bool IsActive() const { return _isActive; }
    bool IsOutlineUsed() const { return useOutline; }
    bool IsTintUsed() const { return useTint; }
    bool Animated() const { return useOutlineAnimation || useTintAnimation; }
    const Engine::Color& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Engine::Color& color);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float width);
    const Engine::Color& TintColor() const { return tintColor; }
    void SetTintColor(const Engine::Color& color);
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int value);
    int OutlineGroup() const { return outlineGroup; }
    void SetOutlineGroup(int group) { outlineGroup = group; }
    bool UseOutlineAnimation() const { return useOutlineAnimation; }
    void SetUseOutlineAnimation(bool on) { useOutlineAnimation = on; }
    float OutlineAnimationSpeed() const { return outlineAnimationSpeed; }
    void SetOutlineAnimationSpeed(float speed) { outlineAnimationSpeed = speed; }
    VisibilityMode OutlineVisibilityMode() const { return outlineVisibilityMode; }
    void SetOutlineVisibilityMode(VisibilityMode mode) { outlineVisibilityMode = mode; }
    bool UseTintAnimation() const { return useTintAnimation; }
    float TintAnimationSpeed() const { return tintAnimationSpeed; }
    VisibilityMode TintVisibilityMode() const { return tintVisibilityMode; }
    void SetUseTint(bool on) { useTint = on; }
    void SetUseOutline(bool on) { useOutline = on; }
    void SetAutoActivateOnStart(bool on) { autoActivateOnStart = on; }

    const std::vector<Engine::Ref<Engine::Renderer>>& RenderersToOutline() const { return renderersToOutline; }
    void SetRenderersToOutline(std::vector<Engine::Ref<Engine::Renderer>> renderers)
    {
        renderersToOutline = std::move(renderers);
    }
    const std::shared_ptr<Engine::Mesh>& ProcessedMesh() const { return _processedMesh; }
    const std::shared_ptr<Engine::Material>& OutlineMaterial() const { return _outlineMaterial; }
    const std::shared_ptr<Engine::Material>& OutlineMaskMaterial() const { return _outlineMaskMaterial; }
    const std::shared_ptr<Engine::Material>& TintMaskMaterial() const { return _tintMaskMaterial; }
    const std::shared_ptr<Engine::Material>& TintMaterial() const { return _tintMaterial; }

    Velmora::Rimtrace::InternalDrawParams GetInternalDrawParams(Velmora::Rimtrace::CurrentDrawMode mode);
    // Records this component's draws for one stage into the pass's buffer; what lies wholly outside
    // `view`, band included, is left out.
    virtual void Draw(const Velmora::Rimtrace::OutlineView& view, Engine::CommandBuffer& commandBuffer,
                      const std::shared_ptr<Engine::Material>& material,
                      const Velmora::Rimtrace::InternalDrawParams& drawParams);

    // Lets go of this component's fill (tint) material and stops drawing the effect; a material shared
    // through the cache stays alive for the others.
    void DisableOutline();
    void DisableTint();
    void PrepareMaterials();
    virtual void RefreshRenderers();

    // An OutlineRendererAlternative when the object or an active child has a skinned mesh, else this.
    static OutlineRenderer* AddNecessaryComponent(Engine::GameObject& gameObject);

    // Mesh preparation.
    bool TryToPopulateMeshes();
    static std::shared_ptr<Engine::Mesh> MergeSubMeshes(const std::shared_ptr<Engine::Mesh>& mesh);
    void PrepareOutlineMesh();
    void InitializeOutlineMesh();
    // One smooth normal per vertex: the normalised sum of the normals of every vertex at the same position.
    std::vector<Engine::Vector3> CreateOutlineNormals(const Engine::Mesh& mesh);
    void LoadBakedMesh();
    // The developer option that writes smooth normals into the one source mesh itself.
    bool IsPossibleToUseSourceMesh() const { return reuseSourceMesh && renderersToOutline.size() == 1; }
    bool IsNotPossibleToReuseMesh() const { return reuseSourceMesh && renderersToOutline.size() != 1; }
    bool CanReuseMesh() const { return false; }
    void PrepareMeshForReuse();

    Engine::Event<> OnActivate;
    Engine::Event<> OnDeactivate;

    // The manager's bookkeeping.
    bool AddedToList() const override { return _addedToList; }
    void SetAddedToList(bool added) override { _addedToList = added; }
    int ElementIndex() const override { return _elementIndex; }
    void SetElementIndex(int index) override { _elementIndex = index; }
    float DeactivationTime = 0.0f;

protected:
    virtual void PrepareForOutline();
    void PrepareForTint();
    void GenerateKeys();
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
    Engine::Routine DelayedActivate();
    // The end of every start step: a component saved as active is listed now.
    void ShowIfSavedActive();
    float Now() const;
    std::shared_ptr<Engine::Material> LoadResource(const char* name) const;

    bool _isActive = false;
    bool autoActivateOnStart = false;
    int outlineGroup = 1;
    bool reuseSourceMesh = false;
    std::vector<Engine::Ref<Engine::Renderer>> renderersToOutline;
    bool useOutline = true;
    float outlineWidth = 1.0f;
    Engine::Color outlineColor{1, 1, 1, 1};
    bool useOutlineAnimation = false;
    float outlineAnimationSpeed = 5.0f;
    VisibilityMode outlineVisibilityMode = VisibilityMode::Always;
    std::shared_ptr<Engine::Material> outlineMaterial;
    bool useWidthDistanceCorrection = true;
    bool markMeshNonReadableAfterProcessing = true;
    bool useTint = false;
    Engine::Color tintColor{1, 1, 1, 0.5f};
    bool useTintAnimation = false;
    float tintAnimationSpeed = 5.0f;
    VisibilityMode tintVisibilityMode = VisibilityMode::Always;
    std::shared_ptr<Engine::Material> tintMaterial;
    bool overrideTintMaskMaterial = false;
    std::shared_ptr<Engine::Material> tintMaskMaterial;

    std::shared_ptr<Engine::Mesh> _processedMesh;
    std::shared_ptr<Engine::Mesh> _bakedMesh;
    std::shared_ptr<Engine::Material> _outlineMaterial;
    std::shared_ptr<Engine::Material> _outlineMaskMaterial;
    std::shared_ptr<Engine::Material> _tintMaskMaterial;
    std::shared_ptr<Engine::Material> _tintMaterial;
    std::string _fillMaterialKey;
    std::string _maskMaterialKey;
    std::string _tintMaterialKey;

    int renderQueue = 0;
    std::vector<std::shared_ptr<Engine::Mesh>> _originalMeshes;
    std::vector<Engine::Matrix4x4> _originalTransforms;
    std::vector<std::shared_ptr<Engine::Mesh>> _mergedMeshes;
    Velmora::Rimtrace::InternalDrawParams _drawParams;

private:
    bool _addedToList = false;
    int _elementIndex = 0;
    // Saved as active: shown once it has started.
    bool _showAtStart = false;
};
