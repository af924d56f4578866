/*
 * Puts a skin on an actor's renderers and shows the one that fits the reported distance band.
 * Setup and SetupPredefined both leave the part renderers off and then replay the last culling
 * event through ApplyCulling, which is where a band is switched on again. Culling reports and
 * merge changes end in that same method, so they may arrive in any order relative to the skin.
 * Construct has to run before Setup for the gender, the eyes and the voice to follow the skin.
 */
#include "Actors/Modules/Skins/ActorSkinModule.h"

#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorSkinModule)

const int ActorSkinModule::SkinColorHash = Engine::Shader::PropertyToID("_SkinColor");
const int ActorSkinModule::HairColorHash = Engine::Shader::PropertyToID("_HairColor");
const int ActorSkinModule::EyeColorHash = Engine::Shader::PropertyToID("_EyeColor");

namespace
{
// Distances 0 to 3 are shown; a larger or negative one hides the actor even if the event says it
// is visible.
constexpr int kBands = 4;
}

void ActorSkinModule::Construct(BodyReferencesModule& bodyReferencesModule, MouthOpener* mouthOpener,
                                ActorVoicelineManager* voicelineManager)
{
    _bodyReferencesModule = &bodyReferencesModule;
    _mouthOpener = mouthOpener;
    _voicelineManager = voicelineManager;
}

void ActorSkinModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_isSetup", _isSetup);
    archive.Field("_skinType", _skinType);
    archive.Field("_cullingGroupElement", _cullingGroupElement);
    archive.Field("_lodRenderers", _lodRenderers);
    archive.Field("_skinColor", _skinColor);
    archive.Field("_hairColor", _hairColor);
    archive.Field("_eyeColor", _eyeColor);
}

// Both handlers capture this, so their connections are kept as members and dropped in OnDisable.
// Without an occluder or a batcher the matching subscription is simply left out.
void ActorSkinModule::OnEnable()
{
    if (ColorCullingOcclude* occlude = _cullingGroupElement.Get())
        _cullingConnection =
            occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e) { OnCullingStateChanged(e); });
    // Once the person's parts are merged, the band shows its merged renderer instead of the parts.
    if (auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>())
    {
        _batcher = batcher;
        _mergeConnection = batcher->OnMergeChanged.Subscribe(
            [this]
            {
                // A merge can be reported before the first culling event; there is no band to show
                // yet, so the parts stay as they are.
                if (_lastCulling)
                    ApplyCulling(*_lastCulling);
            });
    }
}

// The last culling event is kept, so a skin set up while the module is disabled is still shown by
// the state last reported.
void ActorSkinModule::OnDisable()
{
    _cullingConnection.Reset();
    _mergeConnection.Reset();
}

void ActorSkinModule::Setup(const ActorSkinRuntime& skin, bool isPolice)
{
    if (_bodyReferencesModule != nullptr)
    {
        _bodyReferencesModule->IsMale = skin.IsMale;
        if (Engine::Transform* left = _bodyReferencesModule->LeftEyeTransform())
            left->SetLocalPosition(skin.LeftEyeBonePos);
        // The right eye mirrors the left across the x axis: a left eye at (-0.045, 0.148, 0.115)
        // puts the right one at (0.045, 0.148, 0.115).
        if (Engine::Transform* right = _bodyReferencesModule->RightEyeTransform())
            right->SetLocalPosition({-skin.LeftEyeBonePos.x, skin.LeftEyeBonePos.y, skin.LeftEyeBonePos.z});
    }
    if (_mouthOpener != nullptr && _voicelineManager)
    {
        // The police voice type takes precedence over the gender's own, but the gender is still
        // passed along with it.
        VoiceTypes type = isPolice ? VoiceTypes::Cop : (skin.IsMale ? VoiceTypes::Boy : VoiceTypes::Girl);
        std::string voice = _voicelineManager->GetVoice(skin.IsMale, type);
        // No voice of that kind is a data fault; the actor keeps the voice it had.
        if (!voice.empty())
            _mouthOpener->SetVoice(std::move(voice));
    }
    // Stored before the renderer check below, so SkinRuntime() is set, and Dress treats the actor
    // as dressed, even if there is no renderer to put the skin on.
    _skinRuntime = skin;
    _skinColor = skin.SkinColor;
    _hairColor = skin.HairColor;
    _eyeColor = skin.EyeColor;
    if (_lodRenderers.empty() || !_lodRenderers[0])
        return;
    // The material of the first renderer is coloured once and then given to the other renderers
    // too, so the colours stay the same when the band changes.
    std::shared_ptr<Engine::Material> material = _lodRenderers[0]->GetMaterial();
    if (material)
    {
        material->SetColor(SkinColorHash, _skinColor);
        material->SetColor(HairColorHash, _hairColor);
        material->SetColor(EyeColorHash, _eyeColor);
        // The body shader shows the hair colour as its base colour.
        material->SetColor("_BaseColor", _hairColor);
    }
    // Slot 0 is never shown: the nearest band already wears slot 1.
    SetRenderer(skin, 0, 1, material);
    // With four renderers, bands 0 to 3 wear mesh slots 1, 1, 2 and 3.
    for (int r = 1; r < static_cast<int>(_lodRenderers.size()); ++r)
        SetRenderer(skin, r, r, material);
    _defaultMaterial = material;
    // A new skin: the merged meshes show the old one, so the parts show until they are merged again.
    if (Velmora::Batcher::SkinsBatcher* batcher = _batcher.Get())
        batcher->Remerge();
    // SetRenderer has switched the renderers off, so without this replay the actor would stay
    // hidden until the next culling event.
    if (_lastCulling)
        ApplyCulling(*_lastCulling);
}

void ActorSkinModule::SetRenderer(const ActorSkinRuntime& skin, int indexOfRenderer, int indexOfLOD,
                                  const std::shared_ptr<Engine::Material>& material)
{
    if (indexOfRenderer < 0 || indexOfRenderer >= static_cast<int>(_lodRenderers.size()))
        return;
    Engine::SkinnedMeshRenderer* renderer = _lodRenderers[static_cast<size_t>(indexOfRenderer)].Get();
    if (renderer == nullptr)
        return;
    // The mesh is null if the skin has fewer slots than this or the slot was not loaded.
    renderer->SetSharedMesh(skin.Mesh(static_cast<size_t>(indexOfLOD)));
    if (material)
        renderer->SetSharedMaterial(material);
    renderer->SetEnabled(false);
}

// Works the other way round from Setup: the colours are read from the first renderer's material
// instead of written to it. The skin record stays empty, which is why Dress also has to test
// IsSetup.
void ActorSkinModule::SetupPredefined()
{
    if (_lodRenderers.empty() || !_lodRenderers[0])
        return;
    std::shared_ptr<Engine::Material> material = _lodRenderers[0]->GetMaterial();
    for (const auto& ref : _lodRenderers)
        if (Engine::SkinnedMeshRenderer* renderer = ref.Get())
        {
            if (material)
                renderer->SetSharedMaterial(material);
            renderer->SetEnabled(false);
        }
    _defaultMaterial = material;
    if (material)
    {
        _skinColor = material->GetColor(SkinColorHash);
        _hairColor = material->GetColor(HairColorHash);
        _eyeColor = material->GetColor(EyeColorHash);
    }
    if (_lastCulling)
        ApplyCulling(*_lastCulling);
}

void ActorSkinModule::OnCullingStateChanged(const ColorCullingEvent& event)
{
    // Stored before it is applied, because Setup and the merge handler replay it later.
    _lastCulling = event;
    ApplyCulling(event);
}

void ActorSkinModule::ApplyCulling(const ColorCullingEvent& event)
{
    if (_lodRenderers.empty())
        return;
    const int count = static_cast<int>(_lodRenderers.size());
    const bool visible = event.isVisible && event.currentDistance >= 0 && event.currentDistance < kBands;
    if (Velmora::Batcher::SkinsBatcher* batcher = _batcher.Get(); batcher != nullptr && batcher->IsMerged())
    {
        // The parts go off on each pass, since they may still be on from before the merge; the
        // merged renderer would otherwise be drawn over them.
        for (const auto& ref : _lodRenderers)
            if (Engine::SkinnedMeshRenderer* renderer = ref.Get())
                renderer->SetEnabled(false);
        batcher->ShowBand(visible ? event.currentDistance : -1);
        return;
    }
    // Ignores a band without a renderer. With two renderers and distance 3, both are switched off
    // below and nothing is switched on.
    auto set = [&](int band, bool on)
    {
        if (band >= 0 && band < count)
            if (Engine::SkinnedMeshRenderer* renderer = _lodRenderers[static_cast<size_t>(band)].Get())
                renderer->SetEnabled(on);
    };
    if (visible)
    {
        // Every other band off, not only the previous one: a re-applied state may follow any earlier one.
        for (int band = 0; band < count; ++band)
            if (band != event.currentDistance)
                set(band, false);
        set(event.currentDistance, true);
        return;
    }
    for (int band = 0; band < count; ++band)
        set(band, false);
}

} // namespace Velmora::Actors
