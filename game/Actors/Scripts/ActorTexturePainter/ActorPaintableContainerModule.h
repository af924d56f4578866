#pragma once
// The actor module that lists the actor's paintable surfaces and sums their progress per tracked
// category (a sum over the category's surfaces, not a mean). A category counts only between
// StartPaintProgress and EndPaintProgress, and a surface only once it has measured; the tick that sums runs while the
// actor shows its full body and raises OnProgressChanged when the total moved by more than `_progressActionThresold`.
// Main thread.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Scripts/ActorTexturePainter/IActorPaintableContainer.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"

#include <map>
#include <optional>
#include <vector>

class ImposterModule;
class PersistentUpdateService;

class ActorPaintableContainerModule final : public Velmora::Actors::ActorModuleOf<ActorPaintableContainerModule>,
                                            public IActorPaintableContainer
{
public:
    using Interfaces = Engine::TypeList<IActorPaintableContainer>;

    void Construct(ImposterModule* imposterModule, PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;
    void OnDestroy() override;

    const std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>>& Paintables() const override
    {
        return _paintables;
    }
    float GetPaintableProgress(ActorPaintableCategory category) const override;
    void StartPaintProgress(ActorPaintableCategory category);
    void EndPaintProgress(ActorPaintableCategory category);
    bool IsTracking(ActorPaintableCategory category) const;

    // One frame of the tick service (public so tests step it).
    void Tick(float deltaTime);

    Engine::Event<> OnProgressChanged;

private:
    void StartTicking();
    void StopTicking();

    std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>> _paintables;
    float _progressActionThresold = 0.001f;
    std::map<ActorPaintableCategory, float> _paintablesProgress;
    std::map<ActorPaintableCategory, int> _paintablesCount;
    std::vector<ActorPaintableCategory> _startedCategories;
    std::vector<ActorPaintableCategory> _endedCategories;
    ImposterModule* _imposterModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    bool _ticking = false;
    Engine::ScopedConnection _farConnection;
    Engine::ScopedConnection _nearConnection;
};
