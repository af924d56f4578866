#pragma once
// Gives the actor a skin colour drawn from its list on the skin materials of its renderers (the
// material slots named in `_skinMaterialNames`, nothing else): each slot takes the town's one shared
// material of that skin and colour, so actors of one colour batch and each keeps the colour it drew.
// Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Velmora::Actors
{

class BodyReferencesModule;

class SkinColorModule final : public ActorModuleOf<SkinColorModule>
{
public:
    void Construct(BodyReferencesModule& bodyReferences) { _bodyReferences = &bodyReferences; }
    void InitializeModule() override { SetupColor(); }
    void Serialize(Engine::Archive& archive) override;

    void SetupColor();

private:
    std::string _colorFieldName = "_BaseColor";
    bool IsSkinMaterial(const std::string& name) const;

    std::vector<Engine::Color> _colors;
    std::vector<std::string> _skinMaterialNames{"ActorSkinA", "ActorSkinB", "ActorSkinC"};
    BodyReferencesModule* _bodyReferences = nullptr;
};

} // namespace Velmora::Actors
