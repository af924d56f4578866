#pragma once
// The keyboard-and-mouse action map "GameControls" of the asset "PcInputAction" (content/input/GameControls)
// with typed access to its ten actions and callback registration. The touch facade builds one and keeps it,
// but nothing enables it: keyboard and mouse drive nothing in this game. Main thread only.

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

#include <memory>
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

    // Loads the asset and finds the map and its actions; throws std::runtime_error naming what is missing.
    explicit PcInputAction(Engine::AssetDatabase& assets);
    ~PcInputAction();
    PcInputAction(const PcInputAction&) = delete;
    PcInputAction& operator=(const PcInputAction&) = delete;

    Engine::InputActionAsset& Asset() const { return *_asset; }
    Engine::InputActionMap& GameControls() const { return *_gameControls; }
    Engine::InputAction& Get(Action action) const { return *_actions[action]; }
    Engine::InputAction* FindAction(std::string_view actionNameOrId) const;

    void Enable();
    void Disable();
    bool Enabled() const;

    // Nothing for null or an instance already added; otherwise its methods hear started, performed and
    // cancelled of every action.
    void AddCallbacks(IGameControlsActions* instance);
    void RemoveCallbacks(IGameControlsActions* instance);
    void SetCallbacks(IGameControlsActions* instance);

private:
    struct Registration
    {
        IGameControlsActions* Instance = nullptr;
        std::vector<Engine::ScopedConnection> Connections;
    };

    std::unique_ptr<Engine::InputActionAsset> _asset;
    Engine::InputActionMap* _gameControls = nullptr;
    Engine::InputAction* _actions[ActionCount] = {};
    std::vector<Registration> _callbackInterfaces;
};
