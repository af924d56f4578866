/*
 * Joins the HUD buttons, the on-screen joystick and the drag tracker into one input interface.
 * Construct stores the sources, Enable subscribes to them and Disable undoes that, so Construct
 * has to run first. Presses are passed on as events at once, while movement and camera input are
 * kept as values: the joystick is polled by the persistent updater, and the camera value is set by
 * drag steps. A missing source is skipped and the others still work.
 */
#include "Player/Input/MobilePlayerInputFacade.h"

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
                                        GameUserInterfaceFacade* gameUserInterfaceFacade,
                                        Engine::AssetDatabase* assets)
{
    if (assets != nullptr)
    {
        try
        {
            // The constructor throws when the asset, its map or a named action is missing, and
            // _pcInputAction is then left unassigned.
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

    if (_draggingInputs != nullptr)
    {
        // Kept apart from _plainConnections because this event carries a Vector2 and the list
        // holds argument-free events.
        _dragConnection = _draggingInputs->OnDrag.Subscribe([this](Engine::Vector2 step) { OnDrag(step); });
        _plainConnections.emplace_back(&_draggingInputs->OnDragStop,
                                       _draggingInputs->OnDragStop.Subscribe([this] { _cameraInput = {0.0f, 0.0f}; }));
    }
    // Forwards a button's down and up to this facade's own events; a null target leaves that edge
    // out. The handlers keep raw pointers to those member events, so they must be unsubscribed
    // before this object goes, which OnDestroy does through Disable.
    auto join = [this](CustomButton* button, Engine::Event<>* down, Engine::Event<>* up) {
        if (button == nullptr)
            return;
        if (down != nullptr)
            _plainConnections.emplace_back(&button->OnPointerDownAction,
                                           button->OnPointerDownAction.Subscribe([down] { down->Invoke(); }));
        if (up != nullptr)
            _plainConnections.emplace_back(&button->OnPointerUpAction,
                                           button->OnPointerUpAction.Subscribe([up] { up->Invoke(); }));
    };
    if (GameUserInterfaceFacade* hud = _gameUserInterfaceFacade)
    {
        // Several buttons may feed one event: both hit buttons raise the same press and release,
        // and the info and ad buttons count as a grab.
        join(hud->HitButton(), &_hitPressed, &_hitReleased);
        join(hud->HitButtonLeft(), &_hitPressed, &_hitReleased);
        join(hud->GrabButton(), &_grabPressed, nullptr);
        join(hud->FlyButton(), &_flyPressed, nullptr);
        join(hud->PoopButton(), &_poopPressed, nullptr);
        join(hud->ScopeButton(), &_scopePressed, nullptr);
        join(hud->InfoButton(), &_grabPressed, nullptr);
        join(hud->OnScreenAdButton(), &_grabPressed, nullptr);
    }
    if (_gameplayEventSystem != nullptr)
    {
        // The flag only selects the turn speed in OnDrag, so a change applies from the next drag
        // step.
        _plainConnections.emplace_back(&_gameplayEventSystem->OnInScope,
                                       _gameplayEventSystem->OnInScope.Subscribe([this] { _inScope = true; }));
        _plainConnections.emplace_back(&_gameplayEventSystem->OnOutOfScope,
                                       _gameplayEventSystem->OnOutOfScope.Subscribe([this] { _inScope = false; }));
    }
    // The handle made in Construct identifies this registration, and Disable passes the same one
    // to remove it.
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float time) { UpdateInput(time); }, _updateHandle, false);
}

void MobilePlayerInputFacade::Disable()
{
    if (!_enabled)
        return;
    _enabled = false;
    if (_draggingInputs != nullptr)
        _draggingInputs->OnDrag.Unsubscribe(_dragConnection);
    // Each connection is stored with the event it came from, since it is removed through that
    // event. The sources must therefore still exist here.
    for (auto& [event, connection] : _plainConnections)
        event->Unsubscribe(connection);
    // Without this, a later Disable would unsubscribe the old connections a second time.
    _plainConnections.clear();
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
}

void MobilePlayerInputFacade::OnDestroy()
{
    Disable();
}

void MobilePlayerInputFacade::UpdateInput(float /*time*/)
{
    Engine::Joystick* joystick = _gameUserInterfaceFacade != nullptr ? _gameUserInterfaceFacade->MovementJoystick() : nullptr;
    // Without a joystick the movement input keeps its last value.
    if (joystick == nullptr)
        return;
    _movementInput = {joystick->Horizontal(), joystick->Vertical()};
}

void MobilePlayerInputFacade::OnDrag(const Engine::Vector2& step)
{
    float speed = 10.0f;
    if (_debugService != nullptr)
        speed = _inScope ? _debugService->DebugRotationSpeedInScope() : _debugService->DebugRotationSpeed();
    // The value is replaced, not summed: a step of (3, -2) at speed 10 gives (30, -20), and the
    // next zero step brings it back to zero.
    _cameraInput = step * speed;
}
