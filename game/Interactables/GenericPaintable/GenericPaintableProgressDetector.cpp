/*
 * Polls a prop's texture comparer on every tick and turns its similarity into progress, until that
 * progress first reaches the threshold. Construct has to supply the service and create the handle
 * before OnEnable, which registers nothing without them; OnDisable takes the same registration
 * back. Completion is latched, so a finished detector that is enabled again still ticks but
 * reports nothing more.
 */
#include "Interactables/GenericPaintable/GenericPaintableProgressDetector.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"

#include "engine/core/Log.h"

BIRDTOWN_REGISTER_COMPONENT(GenericPaintableProgressDetector)

static_assert(static_cast<int>(QuestPaintableType::Banner) == static_cast<int>(GenericPaintableType::Banner) &&
                  static_cast<int>(QuestPaintableType::Graffiti) == static_cast<int>(GenericPaintableType::Graffiti),
              "the paint task names the props' kinds by the same values");

std::optional<QuestPaintableType> GenericPaintableProgressDetector::ActivePaintableType() const
{
    // Looks at the prop on this same object, not at `_paintable`, which serialized data may point
    // elsewhere.
    const GenericPaintable* paintable = GetComponent<GenericPaintable>();
    if (paintable == nullptr || !paintable->IsActiveAndEnabled())
        return std::nullopt;
    // The cast relies on the static_assert above, which ties the values of the two enums together.
    return static_cast<QuestPaintableType>(paintable->PaintableType());
}

void GenericPaintableProgressDetector::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void GenericPaintableProgressDetector::Serialize(Engine::Archive& archive)
{
    archive.Field("_paintable", _paintable);
    archive.Field("_threshold", _threshold);
    archive.Field("_invertProgress", _invertProgress);
}

void GenericPaintableProgressDetector::Awake()
{
    // A reference set in the data wins; the prop on this object is only the fallback.
    if (!_paintable)
        _paintable = GetComponent<GenericPaintable>();
}

void GenericPaintableProgressDetector::OnEnable()
{
    if (_persistentUpdateService != nullptr && _updateHandle && !_isUpdateRegistered)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_updateHandle, true);
        _isUpdateRegistered = true;
    }
}

void GenericPaintableProgressDetector::OnDisable()
{
    if (_isUpdateRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _isUpdateRegistered = false;
}

void GenericPaintableProgressDetector::Tick(float /*deltaTime*/)
{
    if (_isComplete)
        return;
    GenericPaintable* paintable = _paintable.Get();
    ActorTextureComparer* comparer = paintable != nullptr ? paintable->TextureComparer() : nullptr;
    if (comparer == nullptr)
    {
        // Nothing measures this prop: inverting the -1 of "no comparer" would read as full coverage.
        _progress = -1.0f;
        return;
    }
    const float similarity = comparer->Similarity();
    _progress = _invertProgress ? 1.0f - similarity : similarity;
    // Inverted, a similarity of exactly 0 would give 1 - 0 = 1 and complete at once, so it counts
    // as no progress. A similarity of 0.2 gives 0.8, which passes the default threshold of 0.7.
    if (_invertProgress && similarity == 0.0f)
        _progress = 0.0f;
    if (_progress >= _threshold)
    {
        // Set before the events go out, so a listener that steps Tick again cannot raise them
        // twice.
        _isComplete = true;
        OnComplete(*this);
        _onQuestComplete();
        Engine::Log::Info("COMPLETE");
    }
}
