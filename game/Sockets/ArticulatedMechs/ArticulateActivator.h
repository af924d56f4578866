#pragma once
// Turns an articulation link with one driven degree of freedom into a button, slider, knob or lever: the drive
// springs it back to its rest end, the bird pushes it against the drive, and its progress (0 at rest, 1 at the
// far end) switches it on past one threshold and off below a lower one; past the first the drive softens, a
// click. Code can hold it pressed, and the drive then takes it to the far end. On the link's object; main thread,
// in its frame callback.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class ArticulationBody;
struct ArticulationDrive;
} // namespace Engine

enum class ArticulateType
{
    Position,
    Rotation,
};

enum class ArticulateAxes
{
    X,
    Y,
    Z,
};

class ArticulateActivator final : public Engine::Behaviour
{
public:
    // Raised when the control switches on, after OnChangeState.
    Engine::Event<> OnPress;
    Engine::Event<bool> OnChangeState;
    Engine::Event<float> OnProgressChanged;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // One frame of `deltaTime` seconds: drive target, progress, state and click.
    void Step(float deltaTime);

    bool CurrentState() const { return _currentState; }
    float Progress() const { return progress; }
    void ForcePress() { isForcePressed = true; }
    void ForceUnpress() { isForcePressed = false; }
    float LowerLimit() const { return lowerLimit; }
    float UpperLimit() const { return upperLimit; }

    ArticulateType _articulateType = ArticulateType::Position;
    ArticulateAxes _axes = ArticulateAxes::X;
    bool _inverted = false;
    float _activateThreshold = 0.5f;
    float _deactivateThreshold = 0.3f;
    float positionStiffness = 1000.0f;
    float positionDamping = 50.0f;
    float rotationStiffness = 5.0f;
    float rotationDamping = 0.5f;
    float targetValueStepSpeed = 1.0f;
    bool usePhysicClick = true;
    float physicClickStiffnessMul = 0.5f;
    bool debugPress = false;

private:
    // An angle the engine reports in [0, 360) as -180..180.
    static float GetRealAngle(float angle);
    bool Measurable() const;
    void UpdateProgress();
    void ForcePressCheck(float deltaTime);
    void UpdatePhysic(float factor);
    Engine::ArticulationDrive ReadDrive() const;
    void WriteDrive(const Engine::ArticulationDrive& drive);

    bool _currentState = false;
    float progress = 0.0f;
    bool isForcePressed = false;
    Engine::Ref<Engine::ArticulationBody> _articulationBody;
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
    float targetValueStep = 0.0f;
    float lastProgress = 0.0f;
    // Objects switched on and off with each press: the scene's listeners of OnPress.
    std::vector<Engine::Ref<Engine::GameObject>> _pressToggles;
};
