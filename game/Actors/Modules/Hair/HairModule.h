#pragma once
// Gives an actor its hair once, when the actor initialises: a random colour from the hair data on the
// hair materials, and a starting hair mask (red: length, 0 bald to 1 full) composed from one random
// texture of each hair pack into the hair paintable's paint texture. Main thread only.

#include "Actors/Modules/Hair/HairData.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>

class ActorPaintable;
class ActorPaintableContainerModule;

namespace Velmora::Actors
{

class HairModule final : public ActorModuleOf<HairModule>
{
public:
    void Construct(ActorPaintableContainerModule* actorPaintableContainer)
    {
        _actorPaintableContainer = actorPaintableContainer;
    }
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;

    // The chosen colour; the clipper colours its cut hair with it.
    const Engine::Color& Color() const { return _color; }
    ActorPaintable* Paintable() const { return _paintable.Get(); }

    void SetupColor();
    void SetupTexture();

private:
    HairData _hairData;
    Engine::Ref<ActorPaintable> _paintable;
    std::string _colorFieldName = "_HairColor";
    Engine::Color _color{0.1f, 0.07f, 0.05f, 1.0f};
    ActorPaintableContainerModule* _actorPaintableContainer = nullptr;
    bool _initialized = false;
};

} // namespace Velmora::Actors
