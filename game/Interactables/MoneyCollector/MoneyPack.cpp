/*
 * Collect is the single way to the money, and it splits by collectionType. MoveToPlayer runs a
 * routine that pulls the pack to the bird and pays on arrival, while the other type pays first and
 * may then shrink the pack away. Both pay through Grant, and Finish sets whether the object stays
 * active.
 */
#include "Interactables/MoneyCollector/MoneyPack.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Interactables/InteractionHoverService.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Sockets/Buttons/WorldButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(MoneyPack)

void MoneyPack::Construct(Velmora::VR::Locomotion::Locomotion* locomotion,
                          PlayerLocalDataManager* playerLocalDataManager, GameplayEventSystem* gameplayEventSystem,
                          InteractionHoverService* interactionHoverService)
{
    _locomotion = locomotion;
    _playerLocalDataManager = playerLocalDataManager;
    _gameplayEventSystem = gameplayEventSystem;
    _interactionHoverService = interactionHoverService;
}

void MoneyPack::Serialize(Engine::Archive& archive)
{
    archive.Field("icon", icon);
    archive.Field("moneyAmount", moneyAmount);
    archive.Field("collectionType", collectionType);
    archive.Field("keepEnabledOnCollect", keepEnabledOnCollect);
    archive.Field("useTransformAnimation", useTransformAnimation);
    archive.Field("scaleDuration", scaleDuration);
    archive.Field("minCollectionDistance", minCollectionDistance);
    archive.Field("attractionSpeed", attractionSpeed);
    archive.Field("targetOffset", targetOffset);
    archive.Field("button", _button);
}

void MoneyPack::Start()
{
    // A pack without a button gets no events; it can then be collected only by a direct call to
    // Collect.
    WorldButton* button = _button.Get();
    if (button == nullptr)
        return;
    _hoverConnection = button->OnHoverEvent.Subscribe([this] { OnHover(); });
    _dehoverConnection = button->OnDeHoverEvent.Subscribe([this] { OnDehover(); });
    _pressConnection = button->OnPressed.Subscribe([this] { Collect(); });
}

void MoneyPack::OnDestroy()
{
    // The handlers capture this, so they must not outlive the pack.
    _hoverConnection = {};
    _dehoverConnection = {};
    _pressConnection = {};
}

void MoneyPack::OnHover()
{
    // An amount of 100 gives the text "100<sprite=0>", where the tag is left for the label to
    // draw.
    if (_interactionHoverService != nullptr)
        _interactionHoverService->Hover({icon, fmt::format("{}<sprite=0>", moneyAmount)});
}

void MoneyPack::OnDehover()
{
    if (_interactionHoverService != nullptr)
        _interactionHoverService->DeHover();
}

void MoneyPack::Collect()
{
    if (_collected)
        return;
    // Raised before the pull or the shrinking starts, as both last many frames and another press
    // in that time must not pay again.
    _collected = true;
    if (collectionType == CollectionType::MoveToPlayer)
    {
        StartRoutine(MoveToPlayer());
        return;
    }
    Grant(true);
    if (!useTransformAnimation)
        return;
    Engine::Ref<Engine::Transform> self = &GetTransform();
    // Shrinks from the current scale to zero. The money is already granted, so an interrupted
    // animation costs the player nothing.
    GetRuntime()
        .Tweens()
        .To([self] { return self ? self->GetLocalScale() : Engine::Vector3(0.0f); },
            [self](Engine::Vector3 s)
            {
                if (self)
                    self->SetLocalScale(s);
            },
            Engine::Vector3(0.0f), scaleDuration)
        .OnComplete(
            [this, self]
            {
                // The transform belongs to the same object as this, so its Ref is checked before
                // Finish touches the pack.
                if (!self)
                    return;
                // Undoes the shrinking, so a pack kept enabled is visible again.
                self->SetLocalScale(Engine::Vector3(1.0f));
                Finish();
            });
}

Engine::Routine MoneyPack::MoveToPlayer()
{
    if (useTransformAnimation)
    {
        while (true)
        {
            // Read anew each frame so that the pack follows a moving bird. A missing rig ends the
            // pull, and the money is still granted below.
            Engine::Transform* rig = _locomotion != nullptr ? _locomotion->LocomotionRigTransform() : nullptr;
            if (rig == nullptr)
                break;
            Engine::Vector3 target = rig->GetPosition() + targetOffset;
            Engine::Vector3 position = GetTransform().GetPosition();
            if (Engine::Distance(position, target) <= minCollectionDistance)
                break;
            // The step scales with frame time and does not overshoot. At the default 1 metre per
            // second a 0.02 second frame moves 0.02 metres, so a pack 1.2 metres from a still
            // target needs about a second to come within 0.2.
            GetTransform().SetPosition(
                Engine::MoveTowards(position, target, attractionSpeed * GetWorld().GetTime().DeltaTime()));
            Engine::WaitForNextFrame nextFrame;
            co_await nextFrame;
        }
    }
    // No flying icons, since the pack itself made the trip. Without the transform animation this
    // is reached straight away.
    Grant(false);
    Finish();
}

void MoneyPack::Grant(bool flyIcons)
{
    if (_playerLocalDataManager != nullptr)
    {
        // The balance is changed and saved before any event goes out, so a listener that reads it
        // finds the new amount.
        _playerLocalDataManager->ChangeMoney(moneyAmount);
        _playerLocalDataManager->SaveIfChanged();
    }
    if (_gameplayEventSystem == nullptr)
        return;
    if (flyIcons)
        _gameplayEventSystem->CollectQuestMoney(&GetTransform(), true);
    else
        _gameplayEventSystem->MoneyChanged();
}

void MoneyPack::Finish()
{
    // A pack kept enabled stays in the scene but does not pay again, because _collected is not
    // reset.
    GetGameObject().SetActive(keepEnabledOnCollect);
}
