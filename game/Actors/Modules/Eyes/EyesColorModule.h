#pragma once
// Gives the actor an iris colour drawn from its list when it starts, on the town's shared material of
// that colour (RenderAssets::TintedMaterial) in its iris renderers' slots, so actors keep the colours
// they drew and irises of one colour still draw instanced. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Engine
{
class Renderer;
}

namespace Velmora::Actors
{

class EyesColorModule final : public ActorModuleOf<EyesColorModule>
{
public:
    static constexpr const char* IRIS_COLOR = "_IrisColor";
    static constexpr const char* IRIS_SIZE = "_IrisSize";
    static constexpr const char* PUPIL_COLOR = "_PupilColor";
    static constexpr const char* PUPIL_SIZE = "_PupilSize";

    void InitializeModule() override;
    void Serialize(Engine::Archive& archive) override;

    // On every iris renderer of the actor.
    void SetIrisColor(const Engine::Color& color);
    void SetIrisColor(Engine::Renderer& renderer, const Engine::Color& color);
    // The index drawn at start; -1 before, or with no colours.
    int ColorIndex() const { return _colorIndex; }

private:
    std::vector<Engine::Color> _colors;
    // The eye shader's iris property; plain lit irises take "_BaseColor".
    std::string _irisColorName = IRIS_COLOR;
    std::vector<Engine::Ref<Engine::Renderer>> _irisRenderers;
    int _colorIndex = -1;
};

} // namespace Velmora::Actors
