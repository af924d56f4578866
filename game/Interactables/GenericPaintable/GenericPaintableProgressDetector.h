#pragma once
// Turns a paintable prop's coverage into progress and raises OnComplete once when it reaches
// `_threshold` (the paint task of the quests listens). A prop without a comparer never completes.
// Ticks in the tick service's frame pass at high priority while enabled. Main thread only.

#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "QuestSystem/Tasks/IQuestPaintDetector.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>

class GenericPaintable;
class PersistentUpdateService;

class GenericPaintableProgressDetector final : public Engine::Behaviour,
                                               public IActivationHandler,
                                               public IQuestPaintDetector
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One frame of the tick service (public so tests step it).
    void Tick(float deltaTime);

    float Progress() const { return _progress; }
    bool IsComplete() const { return _isComplete; }
    GenericPaintable* Paintable() const { return _paintable.Get(); }

    void OnActivateObject() override { SetEnabled(true); }
    void OnDeactivateObject() override { SetEnabled(false); }
    void OnRigidbodyUpdated(ActivityRigidbody& /*newRigidbody*/) override {}

    Engine::Event<>& PaintCompleteEvent() override { return _onQuestComplete; }
    std::optional<QuestPaintableType> ActivePaintableType() const override;

    Engine::Event<GenericPaintableProgressDetector&> OnComplete;

private:
    Engine::Ref<GenericPaintable> _paintable;
    float _progress = 0.0f;
    float _threshold = 0.7f;
    bool _invertProgress = false;
    bool _isComplete = false;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _isUpdateRegistered = false;
    Engine::Event<> _onQuestComplete;
};
