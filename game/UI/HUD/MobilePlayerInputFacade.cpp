/*
 * Turns HUD widget events, finger drags and scope changes into the press events and input values
 * that gameplay code reads. Construct only stores the services; Enable makes the subscriptions and
 * registers the per-frame poll, and Disable undoes both. Buttons and drags arrive as events, while
 * the joystick is read once per tick in UpdateInput. Each source is optional, so a missing service
 * leaves its inputs silent.
 */
#include "UI/HUD/MobilePlayerInputFacade.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/Input/DraggingInputs.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Joystick.h"

#include <exception>

BIRDTOWN_REGISTER_COMPONENT(MobilePlayerInputFacade)

void MobilePlayerInputFacade::Construct(PersistentUpdateService* persistentUpdateService,
                                        DraggingInputs* draggingInputs, DebugService* debugService,
                                        GameplayEventSystem* gameplayEventSystem,
                                        GameUserInterfaceFacade* gameUserInterfaceFacade, Engine::AssetDatabase* assets)
{
    if (assets != nullptr)
    {
        // A failure to build the action map must not escape, or the services below would stay
        // unset.
        try
        {
            _pcInputAction = std::make_unique<PcInputAction>(*assets);
        }
        catch (const std::exception& e)
        {
            // The map drives nothing in this game: touch input works without it.
            Engine::Log::Error("[MobilePlayerInputFacade] The keyboard and mouse actions are unusable: {}", e.what());
        }
    }
    _persistentUpdateService = persistentUpdateService;
    _draggingInputs = draggingInputs;
    _debugService = debugService;
    _gameplayEventSystem = gameplayEventSystem;
    _gameUserInterfaceFacade = gameUserInterfaceFacade;
    _updateHandle = UpdateHandle(this);
}

void MobilePlayerInputFacade::Enable()
{
    // A second Enable would join every source again and raise each press twice.
    if (_enabled)
        return;
    _enabled = true;

    // Every connection goes into one list, so Disable can drop them all without knowing their
    // sources.
    auto join = [this](auto& event, auto handler) { _subscriptions.push_back(event.Subscribe(std::move(handler))); };
    if (DraggingInputs* dragging = _draggingInputs)
    {
        join(dragging->OnDrag, [this](Engine::Vector2 step) { OnDrag(step); });
        // OnDrag leaves its last value standing, so the end of the drag has to zero it or the
        // camera would keep turning.
        join(dragging->OnDragStop, [this] { _cameraInput = {0.0f, 0.0f}; });
    }
    // Forwards a button's pointer events to this object's own events. A null button is skipped,
    // and a null event means that edge is not forwarded. The handlers hold pointers to members of
    // this object, so the connections must not outlive it.
    auto joinButton = [&join](CustomButton* button, Engine::Event<>* down, Engine::Event<>* up)
    {
        if (button == nullptr)
            return;
        if (down != nullptr)
            join(button->OnPointerDownAction, [down] { down->Invoke(); });
        if (up != nullptr)
            join(button->OnPointerUpAction, [up] { up->Invoke(); });
    };
    if (GameUserInterfaceFacade* hud = _gameUserInterfaceFacade)
    {
        // Both hit buttons raise the same pair of events; hitting is the one action here that also
        // reports its release.
        joinButton(hud->HitButton(), &_hitPressed, &_hitReleased);
        joinButton(hud->HitButtonLeft(), &_hitPressed, &_hitReleased);
        joinButton(hud->GrabButton(), &_grabPressed, nullptr);
        joinButton(hud->FlyButton(), &_flyPressed, nullptr);
        joinButton(hud->PoopButton(), &_poopPressed, nullptr);
        joinButton(hud->ScopeButton(), &_scopePressed, nullptr);
        // The info and ad buttons act as further grab buttons, so listeners cannot tell which of
        // the three was pressed.
        joinButton(hud->InfoButton(), &_grabPressed, nullptr);
        joinButton(hud->OnScreenAdButton(), &_grabPressed, nullptr);
    }
    if (GameplayEventSystem* hub = _gameplayEventSystem)
    {
        join(hub->OnInScope, [this] { _inScope = true; });
        join(hub->OnOutOfScope, [this] { _inScope = false; });
    }
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float time) { UpdateInput(time); }, _updateHandle, false);
}

void MobilePlayerInputFacade::Disable()
{
    if (!_enabled)
        return;
    _enabled = false;
    _subscriptions.clear();
    // The same handle that registered the tick identifies it for removal; the callback captures
    // this object and must not stay registered after it is destroyed.
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
}

void MobilePlayerInputFacade::OnDestroy()
{
    Disable();
}

void MobilePlayerInputFacade::UpdateInput(float /*time*/)
{
    Engine::Joystick* joystick =
        _gameUserInterfaceFacade != nullptr ? _gameUserInterfaceFacade->MovementJoystick() : nullptr;
    if (joystick == nullptr)
        return;
    _movementInput = {joystick->Horizontal(), joystick->Vertical()};
}

void MobilePlayerInputFacade::OnDrag(const Engine::Vector2& step)
{
    // This speed applies when there is no debug service, in or out of scope: a step of (3, -2)
    // then gives (30, -20).
    float speed = 10.0f;
    if (_debugService != nullptr)
        speed = _inScope ? _debugService->DebugRotationSpeedInScope() : _debugService->DebugRotationSpeed();
    _cameraInput = step * speed;
}
