#pragma once
// A pointer ray from a paw: while the player's check agent is inside an activation area of the chosen zone
// type, the paw shows a line and a pick point where its forward ray meets the scene and hovers the ray button
// under it; the grab button presses the hovered button. Outside those areas the ray is off and nothing stays
// hovered. A scene component on the paw; main thread, frame pass while the ray is on.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

#include <unordered_set>

namespace Engine
{
class LineRenderer;
class Transform;
} // namespace Engine
class DistanceCheckArea;
class DistanceCheckAgent;
class DistanceCheckSystem;
class IPlayerInputFacade;
class IRayButton;
class PersistentUpdateService;

class PawRayCast final : public Engine::Behaviour
{
public:
    static constexpr float FadeSeconds = 0.2f;
    // The pick point moves by this fixed step, not by the frame's time.
    static constexpr float PickPointStep = 1.0f / 72.0f;

    bool IsRayCastActive = false;
    bool IsPickPointActive = false;

    void Construct(DistanceCheckSystem* distanceCheckSystem, IPlayerInputFacade* inputFacade,
                   PersistentUpdateService* persistentUpdateService);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // One frame of the ray; Update runs it while the ray is on.
    void Tick();
    void UnhoverCurrent();
    void SetExcludeLayers(int layerMask) { _excludeMask = layerMask; }
    IRayButton* CurrentHovered() const { return _currentHoveredObject; }
    // The presses of the paw's trigger and grip.
    void OnTriggerPressed();
    void OnGripPressed();
    void DrawLine();

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

private:
    void SwitchOn();
    void SwitchOff();
    void ShowPickPoint(const Engine::Vector3& point);
    void HidePickPoint();
    void MovePickPoint(const Engine::Vector3& point, const Engine::Vector3& normal);
    bool TryHover(Engine::Transform& hit);
    void Press(bool trigger);
    void FadeLine(const Engine::Color& from, const Engine::Color& to, bool hideAtEnd);
    void SetLineColor(const Engine::Color& start, const Engine::Color& end);

    Engine::Ref<Engine::Transform> _pickPoint;
    Engine::Ref<Engine::Transform> _startLinePoint;
    Engine::Ref<Engine::Transform> _endLinePoint;
    float _pickPointSpeed = 0.0f;
    bool _isLeftHand = false;
    int _layerMask = 0;
    AreaZoneType _activationZoneType;
    CheckAgentType _playerCheckAgentType;
    IRayButton* _currentHoveredObject = nullptr;
    // Holds the hovered button's component so a destroyed button reads as gone.
    Engine::Ref<Engine::Behaviour> _currentHoveredComponent;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Color _defaultStart = Engine::Color::White();
    Engine::Color _defaultEnd = Engine::Color::White();
    Engine::Tween _lineColorTween;
    Engine::Tween _pickPointTween;
    Engine::Ref<Engine::Transform> _pickPointVisual;
    Engine::Vector3 _pickPointVisualBaseScale{1.0f};
    Engine::Vector3 _pickPointVisualBasePosition{0.0f};
    Engine::Quaternion _pickPointVisualBaseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _excludeMask = 0;
    std::unordered_set<const DistanceCheckArea*> _pauseAreas;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    IPlayerInputFacade* _inputFacade = nullptr;
    AreaEventCallback _inArea;
    AreaEventCallback _leaveArea;
    Engine::ScopedConnection _gripConnection;
};
