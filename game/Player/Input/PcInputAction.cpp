#include "Player/Input/PcInputAction.h"

#include "engine/input/InputActionMap.h"

#include <stdexcept>
#include <string>

PcInputAction::PcInputAction(Engine::AssetDatabase& assets)
{
    _asset = Engine::InputActionAsset::Load(assets, AssetPath);
    if (_asset == nullptr)
        throw std::runtime_error(std::string("the input actions '") + AssetPath + "' could not be loaded");
    _gameControls = _asset->FindActionMap("GameControls");
    if (_gameControls == nullptr)
        throw std::runtime_error("the input actions have no map 'GameControls'");
    for (int i = 0; i < ActionCount; ++i)
    {
        _actions[i] = _gameControls->FindAction(ActionNames[i]);
        if (_actions[i] == nullptr)
            throw std::runtime_error(std::string("the map 'GameControls' has no action '") + ActionNames[i] + "'");
    }
}

PcInputAction::~PcInputAction() = default;

Engine::InputAction* PcInputAction::FindAction(std::string_view actionNameOrId) const
{
    return _asset->FindAction(actionNameOrId);
}

void PcInputAction::Enable()
{
    _gameControls->Enable();
}

void PcInputAction::Disable()
{
    _gameControls->Disable();
}

bool PcInputAction::Enabled() const
{
    return _gameControls->Enabled();
}

void PcInputAction::AddCallbacks(IGameControlsActions* instance)
{
    if (instance == nullptr)
        return;
    for (const Registration& registration : _callbackInterfaces)
        if (registration.Instance == instance)
            return;
    using Method = void (IGameControlsActions::*)(const Engine::InputActionContext&);
    static constexpr Method methods[ActionCount] = {&IGameControlsActions::OnMovement, &IGameControlsActions::OnPoint,
                                                    &IGameControlsActions::OnGrab,     &IGameControlsActions::OnJump,
                                                    &IGameControlsActions::OnClick,    &IGameControlsActions::OnAttack,
                                                    &IGameControlsActions::OnFly,      &IGameControlsActions::OnUp,
                                                    &IGameControlsActions::OnDown,     &IGameControlsActions::OnBoost};
    Registration& registration = _callbackInterfaces.emplace_back();
    registration.Instance = instance;
    for (int i = 0; i < ActionCount; ++i)
    {
        Method method = methods[i];
        auto call = [instance, method](const Engine::InputActionContext& context) { (instance->*method)(context); };
        registration.Connections.push_back(_actions[i]->Started.Subscribe(call));
        registration.Connections.push_back(_actions[i]->Performed.Subscribe(call));
        registration.Connections.push_back(_actions[i]->Canceled.Subscribe(call));
    }
}

void PcInputAction::RemoveCallbacks(IGameControlsActions* instance)
{
    for (auto it = _callbackInterfaces.begin(); it != _callbackInterfaces.end(); ++it)
        if (it->Instance == instance)
        {
            _callbackInterfaces.erase(it);
            return;
        }
}

void PcInputAction::SetCallbacks(IGameControlsActions* instance)
{
    _callbackInterfaces.clear();
    AddCallbacks(instance);
}
