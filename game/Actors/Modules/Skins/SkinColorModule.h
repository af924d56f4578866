#pragma once
// Gives the actor a skin colour drawn from its list, on its own copies of its skin renderers' materials,
// so actors that share a material each keep the colour they drew. Main thread only.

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
    std::vector<Engine::Color> _colors;
    BodyReferencesModule* _bodyReferences = nullptr;
};

} // namespace Velmora::Actors
