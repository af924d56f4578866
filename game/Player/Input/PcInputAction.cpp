/*
 * Loads the input action asset and resolves the GameControls map and its actions by name in the
 * constructor, which throws if one is missing, so the other methods use these pointers without
 * checks. Callback objects are held as registrations that own their connections to the actions.
 * The nested GameControlsActions forwards its calls to the wrapper and shares its state.
 */
#include "Player/Input/PcInputAction.h"

#include "engine/input/InputActionMap.h"

#include <algorithm>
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
    // ActionNames, _actions and the method table in AddCallbacks share one index order. An action
    // added or moved in one must be added or moved in all three, or events reach the wrong method.
    for (int i = 0; i < ActionCount; ++i)
    {
        _actions[i] = _gameControls->FindAction(ActionNames[i]);
        if (_actions[i] == nullptr)
            throw std::runtime_error(std::string("the map 'GameControls' has no action '") + ActionNames[i] + "'");
    }
    // Covers every map of the asset, not just GameControls. The stored pointers lead into the
    // asset, so its actions and bindings must not be changed afterwards.
    for (const auto& map : _asset->Maps())
        for (const auto& action : map->Actions())
        {
            _allActions.push_back(action.get());
            for (const Engine::InputBinding& binding : action->Bindings())
                _bindings.push_back({action.get(), &binding});
        }
}

PcInputAction::~PcInputAction() = default;

// Searches the whole asset, so it can return an action of a map that Enable and Disable here do
// not switch.
Engine::InputAction* PcInputAction::FindAction(std::string_view actionNameOrId) const
{
    return _asset->FindAction(actionNameOrId);
}

// Returns the first binding that fits each filled field of the mask. An empty Composite or Path
// fits everything, so a mask with both empty gives index 0 if there are bindings. The index counts
// through all maps in asset order, not within one action.
PcInputAction::FoundBinding PcInputAction::FindBinding(const Engine::InputBinding& bindingMask) const
{
    for (size_t i = 0; i < _bindings.size(); ++i)
    {
        const Engine::InputBinding& binding = *_bindings[i].Binding;
        // Only the mask is lowered, so the match relies on composite names being stored in lower
        // case.
        if (!bindingMask.Composite.empty() && Engine::InputState::Lower(bindingMask.Composite) != binding.Composite)
            continue;
        // A path may also name a single part of a composite; the result is then the whole
        // composite binding.
        bool pathMatches = bindingMask.Path.empty() || bindingMask.Path == binding.Path ||
                           std::any_of(binding.Parts.begin(), binding.Parts.end(),
                                       [&](const auto& part) { return part.second == bindingMask.Path; });
        if (pathMatches)
            return {static_cast<int>(i), _bindings[i].Action};
    }
    return {};
}

bool PcInputAction::Contains(const Engine::InputAction* action) const
{
    return action != nullptr && std::find(_allActions.begin(), _allActions.end(), action) != _allActions.end();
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
    // Adding the same object twice changes nothing; otherwise each of its methods would run twice
    // per notification.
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
        // Captured by value because the loop's locals are gone when an action fires. The instance
        // must stay alive until it is removed.
        auto call = [instance, method](const Engine::InputActionContext& context) { (instance->*method)(context); };
        // One method serves all three phases, so a single press can call it several times.
        registration.Connections.push_back(_actions[i]->Started.Subscribe(call));
        registration.Connections.push_back(_actions[i]->Performed.Subscribe(call));
        registration.Connections.push_back(_actions[i]->Canceled.Subscribe(call));
    }
}

// Dropping a registration's connections takes its methods off the ten actions' notifications.
void PcInputAction::UnregisterCallbacks(IGameControlsActions* instance)
{
    for (auto it = _callbackInterfaces.begin(); it != _callbackInterfaces.end(); ++it)
        if (it->Instance == instance)
        {
            // Erasing invalidates the iterator, so the loop must end here; AddCallbacks allows one
            // registration per instance, so no other is left.
            _callbackInterfaces.erase(it);
            return;
        }
}

void PcInputAction::RemoveCallbacks(IGameControlsActions* instance)
{
    UnregisterCallbacks(instance);
}

void PcInputAction::SetCallbacks(IGameControlsActions* instance)
{
    // Every earlier listener is dropped first. Passing null therefore just removes them all, since
    // AddCallbacks ignores null.
    _callbackInterfaces.clear();
    AddCallbacks(instance);
}

// The view works through _wrapper, so it must not be used after the wrapper is destroyed.
void PcInputAction::GameControlsActions::Enable() const
{
    _wrapper->Enable();
}

void PcInputAction::GameControlsActions::Disable() const
{
    _wrapper->Disable();
}

bool PcInputAction::GameControlsActions::Enabled() const
{
    return _wrapper->Enabled();
}

void PcInputAction::GameControlsActions::AddCallbacks(IGameControlsActions* instance) const
{
    _wrapper->AddCallbacks(instance);
}

void PcInputAction::GameControlsActions::RemoveCallbacks(IGameControlsActions* instance) const
{
    _wrapper->RemoveCallbacks(instance);
}

// Replaces the listeners of the whole wrapper, including those added directly or through another
// view.
void PcInputAction::GameControlsActions::SetCallbacks(IGameControlsActions* instance) const
{
    _wrapper->SetCallbacks(instance);
}

void PcInputAction::GameControlsActions::UnregisterCallbacks(IGameControlsActions* instance) const
{
    _wrapper->UnregisterCallbacks(instance);
}
