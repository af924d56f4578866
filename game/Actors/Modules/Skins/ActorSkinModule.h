#pragma once
// An actor's generated look: one skinned renderer per distance band (0 to 3), shown only for the band the
// colour-ID culling reports, none while culled. ActorSkinSetuper hands it a skin, which also sets the actor's
// gender, voice and eye positions and its skin, hair and eye colours on its own body material; a module set
// by hand in the scene (IsSetup) only adopts its look. Once the actor's SkinsBatcher has merged its parts,
// the band shows its merged renderer instead, and a new skin sends the actor back to its parts until they
// are merged again. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Modules/Skins/ActorSkinRuntime.h"
#include "Actors/Modules/Skins/SkinType.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Material;
class SkinnedMeshRenderer;
} // namespace Engine
class ActorVoicelineManager;
class ColorCullingOcclude;
class MouthOpener;
namespace Velmora::Batcher
{
class SkinsBatcher;
}

namespace Velmora::Actors
{

class BodyReferencesModule;

class ActorSkinModule final : public ActorModuleOf<ActorSkinModule>
{
public:
    static const int SkinColorHash;
    static const int HairColorHash;
    static const int EyeColorHash;

    // The mouth and the manager are optional: an actor without them keeps its voice.
    void Construct(BodyReferencesModule& bodyReferencesModule, MouthOpener* mouthOpener,
                   ActorVoicelineManager* voicelineManager);
    void InitializeModule() override {}
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    void Setup(const ActorSkinRuntime& skin, bool isPolice);
    // Renderer `indexOfRenderer` shows the skin's mesh `indexOfLOD` with `material`, switched off.
    void SetRenderer(const ActorSkinRuntime& skin, int indexOfRenderer, int indexOfLOD,
                     const std::shared_ptr<Engine::Material>& material);
    void SetupPredefined();
    void OnCullingStateChanged(const ColorCullingEvent& event);

    bool IsSetup() const { return _isSetup; }
    Velmora::Actors::SkinType GetSkinType() const { return _skinType; }
    const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& Renderers() const { return _lodRenderers; }
    const std::shared_ptr<Engine::Material>& DefaultMaterial() const { return _defaultMaterial; }
    const Engine::Color& SkinColor() const { return _skinColor; }
    const Engine::Color& HairColor() const { return _hairColor; }
    const Engine::Color& EyeColor() const { return _eyeColor; }
    // Empty until a skin was set up.
    const std::optional<ActorSkinRuntime>& SkinRuntime() const { return _skinRuntime; }

private:
    void ApplyCulling(const ColorCullingEvent& event);

    bool _isSetup = false;
    Velmora::Actors::SkinType _skinType = Velmora::Actors::SkinType::Regular;
    Engine::Ref<ColorCullingOcclude> _cullingGroupElement;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> _lodRenderers;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    Engine::Color _skinColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color _hairColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color _eyeColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::optional<ActorSkinRuntime> _skinRuntime;
    BodyReferencesModule* _bodyReferencesModule = nullptr;
    MouthOpener* _mouthOpener = nullptr;
    // A Ref: the scene's manager may go before the actor when the scene closes.
    Engine::Ref<ActorVoicelineManager> _voicelineManager;
    Engine::ScopedConnection _cullingConnection;
    Engine::Ref<Velmora::Batcher::SkinsBatcher> _batcher;
    Engine::ScopedConnection _mergeConnection;
    // The culling state last reported, so a skin set up after it shows at once.
    std::optional<ColorCullingEvent> _lastCulling;
};

} // namespace Velmora::Actors
