#include "Actors/Modules/Bruises/BruisesModule.h"

#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"
#include "Actors/Scripts/ActorTexturePainter/IActorPaintableContainer.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(BruisesModule)

void BruisesModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_bruisesBrush", _bruisesBrush);
    archive.Field("_bruisesData", _bruisesData);
}

Engine::Color BruisesModule::RandomColor(const Engine::Color& color0, const Engine::Color& color1)
{
    const float r = Engine::Random::Range(color0.r, color1.r);
    const float g = Engine::Random::Range(color0.g, color1.g);
    const float b = Engine::Random::Range(color0.b, color1.b);
    const float a = Engine::Random::Range(color0.a, color1.a);
    return {r, g, b, a};
}

Engine::Vector3 BruisesModule::RandomOffset(float offset)
{
    const float x = Engine::Random::Range(-offset, offset);
    const float y = Engine::Random::Range(-offset, offset);
    const float z = Engine::Random::Range(-offset, offset);
    return {x, y, z};
}

void BruisesModule::CreateBruise(IActorPaintableContainer* paintableContainer, const Engine::Vector3& position)
{
    Engine::Ref<Engine::Component> owner = dynamic_cast<Engine::Component*>(paintableContainer);
    // Bruises are paint on the person's own texture, which the merged mesh does not wear; they stay on
    // the person, and so do its parts.
    if (auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
        batcher != nullptr && !_holdsMerge)
    {
        batcher->Hold();
        _holdsMerge = true;
    }
    StartRoutine(Bruise(owner, paintableContainer, position));
}

Engine::Routine BruisesModule::Bruise(Engine::Ref<Engine::Component> containerOwner,
                                      IActorPaintableContainer* container, Engine::Vector3 position)
{
    const int count = Engine::Random::Range(_bruisesData.Count.x, _bruisesData.Count.y);
    const auto& colors = _bruisesData.Colors;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            Engine::WaitForNextFrame next;
            co_await next;
        }
        ActorPainter* brush = _bruisesBrush.Get();
        // The palette may be empty by data; a container's actor may be gone by the next frame.
        if (brush == nullptr || colors.empty() || !containerOwner)
            co_return;
        const Engine::Vector3 offset = RandomOffset(_bruisesData.MaxOffset);
        const float size = Engine::Random::Range(_bruisesData.Size.x, _bruisesData.Size.y);
        const int first = Engine::Random::Range(0, static_cast<int>(colors.size()));
        const int second = Engine::Random::Range(0, static_cast<int>(colors.size()));
        const Engine::Color color = RandomColor(colors[first], colors[second]);
        // Green is left whole: the skin shader tints by red and blue.
        brush->SetColor({color.r, 1.0f, color.b, color.a});
        brush->Draw(container, position + offset, size);
    }
}

} // namespace Velmora::Actors
