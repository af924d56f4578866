#pragma once
// Gives an actor its hair once, when the actor initialises: on the hair materials, the hair colour its
// skin gave it when it wears one (so the shell matches the hair of the body meshes), else a random colour
// from the hair data; and a starting hair mask (red: length, 0 bald to 1 full) composed from one random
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

class ActorSkinModule;

class HairModule final : public ActorModuleOf<HairModule>
{
public:
    // The skin is optional: an actor without one keeps the hair data's pick.
    void Construct(ActorPaintableContainerModule* actorPaintableContainer, ActorSkinModule* skinModule)
    {
        _actorPaintableContainer = actorPaintableContainer;
        _skinModule = skinModule;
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
    ActorSkinModule* _skinModule = nullptr;
    bool _initialized = false;
};

} // namespace Velmora::Actors
