/*
 * Prepares an outline and tint for one object and draws its processed mesh with them on request.
 * Awake fills in default materials and renderers, Start readies the mesh and then the materials,
 * and Activate enters the component in the rendering manager's list. Materials are copies of the
 * source ones, shared through MaterialsCache by keys built from the settings. Activate and
 * Deactivate stamp a time and a state into _drawParams, which Draw passes on as shader globals.
 */
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

#include "Plugins/Rimtrace/Scripts/MaterialsCache.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererAlternative.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/serialization/Archive.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(OutlineRenderer)

std::span<const std::pair<VisibilityMode, const char*>> EnumNames(VisibilityMode)
{
    // Static, because the returned span still points into this array after the call.
    static const std::pair<VisibilityMode, const char*> names[] = {{VisibilityMode::Always, "Always"},
                                                                   {VisibilityMode::Default, "Default"},
                                                                   {VisibilityMode::BehindObjects, "BehindObjects"}};
    return names;
}

namespace
{
using Velmora::Rimtrace::CurrentDrawMode;
using Velmora::Rimtrace::OutlineRenderingManager;

// The ids are resolved once at start-up, so the per-draw calls pass integers instead of names.
const int OutlineColorId = Engine::Shader::PropertyToID("_OutlineColor");
const int OutlineWidthId = Engine::Shader::PropertyToID("_OutlineWidth");
const int TintColorId = Engine::Shader::PropertyToID("_TintColor");
const int AnimationSpeedId = Engine::Shader::PropertyToID("_AnimationSpeed");
const int ActivateTimeId = Engine::Shader::PropertyToID("_ActivateTime");
const int ActivateStateId = Engine::Shader::PropertyToID("_ActivateState");
const int ZTestId = Engine::Shader::PropertyToID("_ZTest");
const int StencilReferenceId = Engine::Shader::PropertyToID("_StencilReference");
const int UseDistanceCorrectionId = Engine::Shader::PropertyToID("_UseDistanceCorrection");
constexpr int QueueOffset = 3100;
// Stands in for the configured speed when an effect's animation is switched off.
constexpr float NotAnimatedSpeed = 1000.0f;

// Part of the material keys. Three fixed decimals mean that colours which round alike give the
// same text: red 0.5001 and 0.5004 both print as 0.500.
std::string Text(const Engine::Color& c)
{
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}
const char* Text(bool b)
{
    return b ? "True" : "False";
}

} // namespace

OutlineRenderer::~OutlineRenderer() = default;

void OutlineRenderer::Serialize(Engine::Archive& archive)
{
    archive.Field("IsActive", _isActive);
    archive.Field("autoActivateOnStart", autoActivateOnStart);
    archive.Field("outlineGroup", outlineGroup);
    archive.Field("reuseSourceMesh", reuseSourceMesh);
    archive.Field("renderersToOutline", renderersToOutline);
    archive.Field("useOutline", useOutline);
    archive.Field("outlineWidth", outlineWidth);
    archive.Field("outlineColor", outlineColor);
    archive.Field("useOutlineAnimation", useOutlineAnimation);
    archive.Field("outlineAnimationSpeed", outlineAnimationSpeed);
    archive.Field("outlineVisibilityMode", outlineVisibilityMode);
    archive.Field("useWidthDistanceCorrection", useWidthDistanceCorrection);
    archive.Field("markMeshNonReadableAfterProcessing", markMeshNonReadableAfterProcessing);
    archive.Field("useTint", useTint);
    archive.Field("tintColor", tintColor);
    archive.Field("useTintAnimation", useTintAnimation);
    archive.Field("tintAnimationSpeed", tintAnimationSpeed);
    archive.Field("tintVisibilityMode", tintVisibilityMode);
    archive.Field("overrideTintMaskMaterial", overrideTintMaskMaterial);
    Engine::AssetPath outlinePath;
    Engine::AssetPath tintPath;
    Engine::AssetPath tintMaskPath;
    archive.Field("outlineMaterial", outlinePath);
    archive.Field("tintMaterial", tintPath);
    archive.Field("tintMaskMaterial", tintMaskPath);
    if (archive.IsReading())
    {
        // Paths become materials only when reading. An empty path leaves the member as it was, and
        // Awake later fills an outline or tint material that is still null with the default.
        auto& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
        if (!outlinePath.Empty())
            outlineMaterial = assets.LoadMaterial(outlinePath.Path);
        if (!tintPath.Empty())
            tintMaterial = assets.LoadMaterial(tintPath.Path);
        if (!tintMaskPath.Empty())
            tintMaskMaterial = assets.LoadMaterial(tintMaskPath.Path);
    }
}

float OutlineRenderer::Now() const
{
    return GetWorld().GetTime().GameTime();
}

std::shared_ptr<Engine::Material> OutlineRenderer::LoadResource(const char* name) const
{
    return Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(std::string("materials/") + name);
}

// Defaults only fill gaps, so materials that were assigned or loaded earlier are kept. The
// renderer list is likewise gathered only when it is empty.
void OutlineRenderer::Awake()
{
    if (!tintMaterial)
        tintMaterial = LoadResource("Outline Default Tint");
    if (!outlineMaterial)
        outlineMaterial = LoadResource("Outline Default Fill");
    if (!_outlineMaskMaterial)
        _outlineMaskMaterial = LoadResource("OutlineMaskMaterial");
    // The override is copied, so changes to the working mask do not reach the assigned material.
    if (overrideTintMaskMaterial && tintMaskMaterial)
        _tintMaskMaterial = std::make_shared<Engine::Material>(*tintMaskMaterial);
    else if (!_tintMaskMaterial)
        _tintMaskMaterial = LoadResource("TintMaskMaterial");
    if (renderersToOutline.empty())
        RefreshRenderers();
    // A component saved as active is listed once it has started (Activate would return at once).
    if (_isActive)
    {
        _isActive = false;
        _showAtStart = true;
    }
}

void OutlineRenderer::OnEnable()
{
    if (autoActivateOnStart)
        StartRoutine(DelayedActivate());
}

// Puts activation off to the next frame instead of running it inside OnEnable. If the component
// has become active by then, for instance through ShowIfSavedActive, Activate returns at its guard
// and nothing is listed or raised twice.
Engine::Routine OutlineRenderer::DelayedActivate()
{
    co_await Engine::WaitForNextFrame{};
    Activate();
}

void OutlineRenderer::Start()
{
    // The mesh is readied before the materials, and showing comes last, so a component saved as
    // active is listed with both in place. When no meshes are found, the materials are still
    // prepared, but Draw skips the component for as long as _processedMesh is null.
    if (TryToPopulateMeshes())
    {
        // A baked mesh is loaded as it is; otherwise the mesh is built here and initialised only
        // if building produced one.
        if (_bakedMesh)
            LoadBakedMesh();
        else
        {
            PrepareOutlineMesh();
            if (!_processedMesh)
                return;
            InitializeOutlineMesh();
        }
    }
    if (useOutline)
        PrepareForOutline();
    if (useTint)
        PrepareForTint();
    ShowIfSavedActive();
}

void OutlineRenderer::ShowIfSavedActive()
{
    if (_showAtStart)
    {
        // Cleared before activating, so a saved active state is restored once and a later
        // Deactivate is not undone.
        _showAtStart = false;
        Activate();
    }
}

void OutlineRenderer::OnDestroy()
{
    // A destroyed component leaves the manager's lists: they hold it by address.
    if (OutlineRenderingManager::HasInstance())
        OutlineRenderingManager::Instance().Forget(*this);
    // Only a mesh built at run time is let go here; a baked one is left to the reference's own
    // lifetime.
    if (!_bakedMesh)
        _processedMesh.reset();
}

void OutlineRenderer::RefreshRenderers()
{
    // Emptied first, so a repeated call rebuilds the list instead of adding the same renderers
    // again.
    renderersToOutline.clear();
    for (Engine::MeshRenderer* r : GetComponentsInChildren<Engine::MeshRenderer>(false))
        renderersToOutline.emplace_back(r);
}

// One skinned renderer found by the search is enough to choose the alternative component, even
// when plain mesh renderers are present too. Both kinds come back as an OutlineRenderer, so
// callers need not tell them apart.
OutlineRenderer* OutlineRenderer::AddNecessaryComponent(Engine::GameObject& gameObject)
{
    if (gameObject.GetComponentInChildren<Engine::SkinnedMeshRenderer>(false) != nullptr)
        return gameObject.AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
    return gameObject.AddComponent<OutlineRenderer>();
}

// Components whose keys match use the same material object. The mask key holds only the group and
// visibility mode, so two components in group 1 with the same mode share one mask even when their
// widths and colours differ.
void OutlineRenderer::GenerateKeys()
{
    _fillMaterialKey = fmt::format("{}{}{}{}{}{}", outlineGroup, outlineWidth, Text(outlineColor),
                                   VisibilityModeName(outlineVisibilityMode), Text(useOutlineAnimation),
                                   Text(useWidthDistanceCorrection));
    _maskMaterialKey = fmt::format("{}{}", outlineGroup, VisibilityModeName(outlineVisibilityMode));
    _tintMaterialKey = fmt::format("{}{}{}{}", outlineGroup, Text(tintColor), VisibilityModeName(tintVisibilityMode),
                                   Text(useTintAnimation));
}

void OutlineRenderer::PrepareForOutline()
{
    // A baked component keeps the keys it already has. For others the keys must be made before the
    // lookups below, which depend on them.
    if (!_bakedMesh)
        GenerateKeys();
    useOutline = true;
    // On a hit the shared material is used unchanged; on a miss the pointer comes back null and a
    // new material is built.
    if (!MaterialsCache::TryGetMaterial(_fillMaterialKey, _outlineMaterial))
    {
        if (!outlineMaterial)
        {
            LogError("no outline fill material");
            return;
        }
        // Works on a copy, so the properties set below stay out of the source material.
        _outlineMaterial = std::make_shared<Engine::Material>(*outlineMaterial);
        _outlineMaterial->SetFloat(OutlineWidthId, outlineWidth);
        _outlineMaterial->SetColor(OutlineColorId, outlineColor);
        _outlineMaterial->SetFloat(AnimationSpeedId, useOutlineAnimation ? outlineAnimationSpeed : NotAnimatedSpeed);
        _outlineMaterial->SetFloat(ZTestId, static_cast<float>(GetZTestFromVisibility(outlineVisibilityMode)));
        _outlineMaterial->SetFloat(StencilReferenceId, static_cast<float>(outlineGroup));
        _outlineMaterial->SetRenderQueue(renderQueue + QueueOffset);
        // The keyword is switched off explicitly too, since the copied source may already have it
        // enabled.
        if (useWidthDistanceCorrection)
            _outlineMaterial->EnableKeyword("USE_DISTANCE_CORRECTION");
        else
            _outlineMaterial->DisableKeyword("USE_DISTANCE_CORRECTION");
        _outlineMaterial->SetFloat(UseDistanceCorrectionId, useWidthDistanceCorrection ? 1.0f : 0.0f);
        // Added once fully set up. The cache holds it only weakly, so _outlineMaterial and the
        // pointers of other users are what keep it alive.
        MaterialsCache::AddMaterialToCache(_fillMaterialKey, _outlineMaterial);
    }
    // A miss clears the mask that Awake loaded, which is why the resource is fetched again here
    // and copied before its stencil and depth values are set.
    if (!MaterialsCache::TryGetMaterial(_maskMaterialKey, _outlineMaskMaterial))
    {
        if (auto resource = LoadResource("OutlineMaskMaterial"))
        {
            _outlineMaskMaterial = std::make_shared<Engine::Material>(*resource);
            _outlineMaskMaterial->SetFloat(StencilReferenceId, static_cast<float>(outlineGroup));
            _outlineMaskMaterial->SetFloat(ZTestId, static_cast<float>(GetZTestFromVisibility(outlineVisibilityMode)));
            MaterialsCache::AddMaterialToCache(_maskMaterialKey, _outlineMaskMaterial);
        }
    }
}

void OutlineRenderer::PrepareForTint()
{
    if (!_bakedMesh)
        GenerateKeys();
    if (!MaterialsCache::TryGetMaterial(_tintMaterialKey, _tintMaterial))
    {
        useTint = true;
        if (!tintMaterial)
        {
            LogError("no tint material");
            return;
        }
        _tintMaterial = std::make_shared<Engine::Material>(*tintMaterial);
        _tintMaterial->SetColor(TintColorId, tintColor);
        _tintMaterial->SetFloat(AnimationSpeedId, useTintAnimation ? tintAnimationSpeed : NotAnimatedSpeed);
        _tintMaterial->SetFloat(ZTestId, static_cast<float>(GetZTestFromVisibility(tintVisibilityMode)));
        // One above the outline's reference: with outlineGroup 4, the outline and its mask use 4
        // and the tint uses 5.
        _tintMaterial->SetFloat(StencilReferenceId, static_cast<float>(outlineGroup + 1));
        _tintMaterial->SetRenderQueue(renderQueue + QueueOffset);
        MaterialsCache::AddMaterialToCache(_tintMaterialKey, _tintMaterial);
    }
    // The tint mask does not go through the cache: each call takes a fresh copy of the override or
    // loads the default again.
    if (overrideTintMaskMaterial && tintMaskMaterial)
        _tintMaskMaterial = std::make_shared<Engine::Material>(*tintMaskMaterial);
    else
        _tintMaskMaterial = LoadResource("TintMaskMaterial");
}

// Can be called again after a setting that is part of the keys has changed: unless the component
// is baked, new keys are made, and it moves to the matching material or builds one. The old
// material lives on while others hold it.
void OutlineRenderer::PrepareMaterials()
{
    if (useOutline)
        PrepareForOutline();
    if (useTint)
        PrepareForTint();
}

// Writes the field and, if there is one, the live material. Called before preparation, it only
// stores the value, which is used when the material is built.
void OutlineRenderer::SetOutlineColor(const Engine::Color& color)
{
    outlineColor = color;
    if (_outlineMaterial)
        _outlineMaterial->SetColor(OutlineColorId, color);
}

void OutlineRenderer::SetOutlineWidth(float width)
{
    outlineWidth = width;
    if (_outlineMaterial)
        _outlineMaterial->SetFloat(OutlineWidthId, width);
}

void OutlineRenderer::SetTintColor(const Engine::Color& color)
{
    tintColor = color;
    if (_tintMaterial)
        _tintMaterial->SetColor(TintColorId, color);
}

// Stored even while both effects are off. The materials get the value plus QueueOffset, so 10
// becomes 3110.
void OutlineRenderer::SetRenderQueue(int value)
{
    renderQueue = value;
    if (useOutline && _outlineMaterial)
        _outlineMaterial->SetRenderQueue(value + QueueOffset);
    if (useTint && _tintMaterial)
        _tintMaterial->SetRenderQueue(value + QueueOffset);
}

void OutlineRenderer::Activate()
{
    // Keeps a second call from listing the component twice, restarting its activation time or
    // raising the event again.
    if (_isActive)
        return;
    _isActive = true;
    const float now = Now();
    if (useOutline)
    {
        _drawParams.outlineActivationTime = now;
        _drawParams.outlineActivationState = 1.0f;
    }
    if (useTint)
    {
        _drawParams.tintActivationTime = now;
        _drawParams.tintActivationState = 1.0f;
    }
    // Listed only after the times and states are stamped, so the manager never holds it with stale
    // values. Listeners run last and find it active and listed.
    OutlineRenderingManager::Instance().AddActiveElement(*this);
    OnActivate.Invoke();
}

// Mirrors Activate with state 0 and a new time: activated at 12.0 and deactivated at 15.5, an
// enabled effect goes from (12.0, 1) to (15.5, 0). An effect that is off keeps its old values.
void OutlineRenderer::Deactivate()
{
    if (!_isActive)
        return;
    _isActive = false;
    const float now = Now();
    if (useOutline)
    {
        _drawParams.outlineActivationTime = now;
        _drawParams.outlineActivationState = 0.0f;
    }
    if (useTint)
    {
        _drawParams.tintActivationTime = now;
        _drawParams.tintActivationState = 0.0f;
    }
    // The manager gets the same time that was stamped above, so its record and the shader values
    // agree.
    OutlineRenderingManager::Instance().RemoveActiveElement(*this, now);
    OnDeactivate.Invoke();
}

// Returned by value, so parameters taken for one stage keep their mode when the next stage is
// asked for.
Velmora::Rimtrace::InternalDrawParams OutlineRenderer::GetInternalDrawParams(CurrentDrawMode mode)
{
    _drawParams.drawMode = mode;
    return _drawParams;
}

void OutlineRenderer::Draw(const Velmora::Rimtrace::OutlineView& view, Engine::CommandBuffer& commandBuffer,
                           const std::shared_ptr<Engine::Material>& material,
                           const Velmora::Rimtrace::InternalDrawParams& drawParams)
{
    if (!_processedMesh || !material)
        return;
    const Engine::Matrix4x4 matrix = GetTransform().LocalToWorldMatrix();
    // The test takes the mesh bounds in world space, hence the transform by the current matrix,
    // together with the outline width.
    if (!view.Sees(Engine::TransformBounds(_processedMesh->GetBounds(), matrix), outlineWidth))
        return;
    // Outline and tint share the same two globals, so they are recorded right before the draw that
    // reads them; otherwise the values of the previous component or stage would apply. The mask
    // stage sets neither.
    if (drawParams.drawMode == CurrentDrawMode::Outline)
    {
        commandBuffer.SetGlobalFloat(ActivateTimeId, drawParams.outlineActivationTime);
        commandBuffer.SetGlobalFloat(ActivateStateId, drawParams.outlineActivationState);
    }
    else if (drawParams.drawMode == CurrentDrawMode::Tint)
    {
        commandBuffer.SetGlobalFloat(ActivateTimeId, drawParams.tintActivationTime);
        commandBuffer.SetGlobalFloat(ActivateStateId, drawParams.tintActivationState);
    }
    commandBuffer.DrawMesh(_processedMesh, matrix, material, 0, -1);
}

// Drops only this component's reference, so others sharing the material keep drawing with it.
// PrepareMaterials then passes the outline over until useOutline is set again, which
// PrepareForOutline does itself.
void OutlineRenderer::DisableOutline()
{
    useOutline = false;
    _outlineMaterial.reset();
}

// Lets go of the tint material but keeps the tint mask.
void OutlineRenderer::DisableTint()
{
    useTint = false;
    _tintMaterial.reset();
}

void OutlineRenderer::Log(const std::string& message) const
{
    Engine::Log::Info("[OutlineRenderer] {}", message);
}

// Adds the object's name, so the failing component can be found in the scene.
void OutlineRenderer::LogError(const std::string& message) const
{
    Engine::Log::Error("[OutlineRenderer] {} ({})", message, GetGameObject().GetName());
}
