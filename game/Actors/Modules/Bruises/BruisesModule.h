#pragma once
// Paints bruises: a cluster of blots of mixed palette colours around a point of the actor's skin, one
// blot a frame, through the actor's bruise brush. Main thread only.

#include "Actors/Modules/Bruises/BruisesData.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

class ActorPainter;
class IActorPaintableContainer;

namespace Velmora::Actors
{

class BruisesModule final : public ActorModuleOf<BruisesModule>
{
public:
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    // Starts a bruise at `position` (world space): its first blot now, one more each frame.
    void CreateBruise(IActorPaintableContainer* paintableContainer, const Engine::Vector3& position);
    // Each channel uniform between the two colours' (red, green, blue, alpha drawn in that order).
    static Engine::Color RandomColor(const Engine::Color& color0, const Engine::Color& color1);
    // Each axis uniform in [-offset, offset] (x, y, z drawn in that order).
    static Engine::Vector3 RandomOffset(float offset);

    ActorPainter* BruisesBrush() const { return _bruisesBrush.Get(); }
    const BruisesData& Data() const { return _bruisesData; }

private:
    Engine::Routine Bruise(Engine::Ref<Engine::Component> containerOwner, IActorPaintableContainer* container,
                           Engine::Vector3 position);

    Engine::Ref<ActorPainter> _bruisesBrush;
    bool _holdsMerge = false;
    BruisesData _bruisesData;
};

} // namespace Velmora::Actors
