#pragma once
// The keyboard-and-mouse action map "GameControls" of the asset "PcInputAction" (content/input/GameControls)
// with typed access to its ten actions and callback registration. The touch facade builds one and keeps it,
// but nothing enables it: keyboard and mouse drive nothing in this game. Main thread only.

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
class InputActionMap;
} // namespace Engine

class PcInputAction
{
public:
    class IGameControlsActions
    {
    public:
        virtual ~IGameControlsActions() = default;
        virtual void OnMovement(const Engine::InputActionContext& context) = 0;
        virtual void OnPoint(const Engine::InputActionContext& context) = 0;
        virtual void OnGrab(const Engine::InputActionContext& context) = 0;
        virtual void OnJump(const Engine::InputActionContext& context) = 0;
        virtual void OnClick(const Engine::InputActionContext& context) = 0;
        virtual void OnAttack(const Engine::InputActionContext& context) = 0;
        virtual void OnFly(const Engine::InputActionContext& context) = 0;
        virtual void OnUp(const Engine::InputActionContext& context) = 0;
        virtual void OnDown(const Engine::InputActionContext& context) = 0;
        virtual void OnBoost(const Engine::InputActionContext& context) = 0;
    };

    // The ten actions in map order; index with the Action enum.
    enum Action
    {
        Movement,
        Point,
        Grab,
        Jump,
        Click,
        Attack,
        Fly,
        Up,
        Down,
        Boost,
        ActionCount,
    };
    static constexpr const char* ActionNames[ActionCount] = {"Movement", "Point", "Grab", "Jump", "Click",
                                                             "Attack",   "Fly",   "Up",   "Down", "Boost"};
    static constexpr const char* AssetPath = "input/GameControls";

    // One binding row of the asset in map order: the action it drives and its engine binding (a composite
    // with its parts is one row here).
    struct BindingEntry
    {
        Engine::InputAction* Action = nullptr;
        const Engine::InputBinding* Binding = nullptr;
    };
    // The first binding a mask matched: Index into Bindings(), -1 and no action when none did.
    struct FoundBinding
    {
        int Index = -1;
        Engine::InputAction* Action = nullptr;
    };

    // A value over the wrapper giving the map "GameControls" by its actions' names. Cheap to copy; valid
    // while the wrapper lives.
    class GameControlsActions
    {
    public:
        explicit GameControlsActions(PcInputAction& wrapper) : _wrapper(&wrapper) {}

        Engine::InputAction& Movement() const { return _wrapper->Get(PcInputAction::Movement); }
        Engine::InputAction& Point() const { return _wrapper->Get(PcInputAction::Point); }
        Engine::InputAction& Grab() const { return _wrapper->Get(PcInputAction::Grab); }
        Engine::InputAction& Jump() const { return _wrapper->Get(PcInputAction::Jump); }
        Engine::InputAction& Click() const { return _wrapper->Get(PcInputAction::Click); }
        Engine::InputAction& Attack() const { return _wrapper->Get(PcInputAction::Attack); }
        Engine::InputAction& Fly() const { return _wrapper->Get(PcInputAction::Fly); }
        Engine::InputAction& Up() const { return _wrapper->Get(PcInputAction::Up); }
        Engine::InputAction& Down() const { return _wrapper->Get(PcInputAction::Down); }
        Engine::InputAction& Boost() const { return _wrapper->Get(PcInputAction::Boost); }

        Engine::InputActionMap& Get() const { return *_wrapper->_gameControls; }
        void Enable() const;
        void Disable() const;
        bool Enabled() const;
        operator Engine::InputActionMap&() const { return Get(); }

        void AddCallbacks(IGameControlsActions* instance) const;
        void RemoveCallbacks(IGameControlsActions* instance) const;
        void SetCallbacks(IGameControlsActions* instance) const;

    private:
        void UnregisterCallbacks(IGameControlsActions* instance) const;

        PcInputAction* _wrapper;
    };

    // Loads the asset and finds the map and its actions; throws std::runtime_error naming what is missing.
    explicit PcInputAction(Engine::AssetDatabase& assets);
    ~PcInputAction();
    PcInputAction(const PcInputAction&) = delete;
    PcInputAction& operator=(const PcInputAction&) = delete;

    Engine::InputActionAsset& Asset() const { return *_asset; }
    GameControlsActions GameControls() { return GameControlsActions(*this); }
    Engine::InputAction& Get(Action action) const { return *_actions[action]; }
    Engine::InputAction* FindAction(std::string_view actionNameOrId) const;

    // Every binding of every map of the asset, in map order.
    const std::vector<BindingEntry>& Bindings() const { return _bindings; }
    // A mask field left empty matches anything; Path also matches a composite part's control path, and
    // Composite ("2DVector", "OneModifier") is compared without case.
    FoundBinding FindBinding(const Engine::InputBinding& bindingMask) const;
    // Kept for callers that narrow the asset; the engine's actions still evaluate every binding.
    const std::optional<Engine::InputBinding>& BindingMask() const { return _bindingMask; }
    void SetBindingMask(std::optional<Engine::InputBinding> mask) { _bindingMask = std::move(mask); }
    // Device layouts ("Keyboard", "Mouse", "Touchscreen"); none means every device.
    const std::optional<std::vector<std::string>>& Devices() const { return _devices; }
    void SetDevices(std::optional<std::vector<std::string>> devices) { _devices = std::move(devices); }
    // The asset defines no control schemes.
    const std::vector<std::string>& ControlSchemes() const { return _controlSchemes; }
    bool Contains(const Engine::InputAction* action) const;

    // Enumerates the actions of every map of the asset.
    std::vector<Engine::InputAction*>::const_iterator begin() const { return _allActions.begin(); }
    std::vector<Engine::InputAction*>::const_iterator end() const { return _allActions.end(); }

    void Enable();
    void Disable();
    bool Enabled() const;

    // Nothing for null or an instance already added; otherwise its methods hear started, performed and
    // cancelled of every action.
    void AddCallbacks(IGameControlsActions* instance);
    void RemoveCallbacks(IGameControlsActions* instance);
    void SetCallbacks(IGameControlsActions* instance);

private:
    void UnregisterCallbacks(IGameControlsActions* instance);

    struct Registration
    {
        IGameControlsActions* Instance = nullptr;
        std::vector<Engine::ScopedConnection> Connections;
    };

    std::unique_ptr<Engine::InputActionAsset> _asset;
    Engine::InputActionMap* _gameControls = nullptr;
    Engine::InputAction* _actions[ActionCount] = {};
    std::vector<Registration> _callbackInterfaces;
    std::vector<BindingEntry> _bindings;
    std::vector<Engine::InputAction*> _allActions;
    std::optional<Engine::InputBinding> _bindingMask;
    std::optional<std::vector<std::string>> _devices;
    std::vector<std::string> _controlSchemes;
};
