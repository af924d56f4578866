/*
 * Each tick rebuilds the per-category sums from scratch and compares their total with the previous
 * tick's to decide whether to raise the change event. InitializeModule ties the tick to the
 * imposter's two events, while StartTicking and StopTicking share `_ticking`, so a repeated event
 * neither registers nor removes the update twice. GetPaintableProgress reads the sums of the last
 * tick, and these stay as they were while the tick is stopped.
 */
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Scripts/ActorTexturePainter/IActorTrackablePaintable.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Plugins/TexturePainter/BasePaintable.h"

#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(ActorPaintableContainerModule)

void ActorPaintableContainerModule::Construct(ImposterModule* imposterModule,
                                              PersistentUpdateService* persistentUpdateService)
{
    _imposterModule = imposterModule;
    _persistentUpdateService = persistentUpdateService;
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void ActorPaintableContainerModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_paintables", _paintables);
    archive.Field("_progressActionThresold", _progressActionThresold);
}

void ActorPaintableContainerModule::InitializeModule()
{
    if (_imposterModule == nullptr)
    {
        // An actor without a far form always shows its full body.
        StartTicking();
        return;
    }
    _farConnection = _imposterModule->OnImposterActivated.Subscribe([this] { StopTicking(); });
    _nearConnection = _imposterModule->OnImposterDeactivated.Subscribe([this] { StartTicking(); });
    // An actor that is already an imposter here gets no tick until the deactivation event arrives.
    if (!_imposterModule->IsImposter())
        StartTicking();
}

void ActorPaintableContainerModule::OnDestroy()
{
    // The connections go first: their callbacks capture `this`, and a late deactivation event
    // could otherwise register the tick again after StopTicking.
    _farConnection.Reset();
    _nearConnection.Reset();
    StopTicking();
}

void ActorPaintableContainerModule::StartTicking()
{
    if (_ticking || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, false);
    _ticking = true;
}

void ActorPaintableContainerModule::StopTicking()
{
    if (!_ticking)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _ticking = false;
}

float ActorPaintableContainerModule::GetPaintableProgress(ActorPaintableCategory category) const
{
    // A category without a counted surface has no entry and reads 0, so a caller cannot tell it
    // from a surface with no progress.
    auto it = _paintablesProgress.find(category);
    return it != _paintablesProgress.end() ? it->second : 0.0f;
}

bool ActorPaintableContainerModule::IsTracking(ActorPaintableCategory category) const
{
    return std::find(_startedCategories.begin(), _startedCategories.end(), category) != _startedCategories.end() &&
           std::find(_endedCategories.begin(), _endedCategories.end(), category) == _endedCategories.end();
}

void ActorPaintableContainerModule::StartPaintProgress(ActorPaintableCategory category)
{
    if (std::find(_startedCategories.begin(), _startedCategories.end(), category) == _startedCategories.end())
        _startedCategories.push_back(category);
}

void ActorPaintableContainerModule::EndPaintProgress(ActorPaintableCategory category)
{
    // The category's last sum stays readable until the next Tick clears the map.
    std::erase(_startedCategories, category);
}

void ActorPaintableContainerModule::Tick(float /*deltaTime*/)
{
    // The old total has to be taken before the maps are cleared, since it is kept nowhere else.
    float before = 0.0f;
    for (const auto& [category, progress] : _paintablesProgress)
        before += progress;
    _paintablesProgress.clear();
    _paintablesCount.clear();

    float after = 0.0f;
    for (const auto& paintable : _paintables)
    {
        auto* trackable = dynamic_cast<IActorTrackablePaintable*>(paintable.Get());
        // Until its first measurement a surface reads 0 whatever its paint; counting that would make the
        // first result look like a change the player made.
        if (trackable == nullptr || !trackable->HasMeasured())
            continue;
        const float progress = trackable->Progress();
        // An ActorPaintable without a comparer counts as measured yet returns -1, so it passes the
        // check above and must be dropped here, or it would pull the sum down.
        if (progress < 0.0f || !IsTracking(trackable->Category()))
            continue;
        _paintablesProgress[trackable->Category()] += progress;
        _paintablesCount[trackable->Category()] += 1;
        after += progress;
    }
    // Sums of 0.40 and 0.30 followed by 0.40 and 0.35 move the total by 0.05, which is over the
    // default 0.001 and raises the event; a move of 0.0005 does not. Starting or ending a category
    // shifts the total too, so the event can come without new paint.
    if (std::fabs(after - before) > _progressActionThresold)
        OnProgressChanged();
}
