#pragma once
// Publishes two global shader vectors every frame: a reference object's world position and the direction a
// tracked body moves in, for shaders that react to where the bird is and where it is heading. The
// direction is zero until the speed meters have measured the body. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

class Speedometer;

class SetGlobalVector final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Ref<Speedometer> _speedometer;
    std::string _positionName;
    std::string _directionName;
    Engine::Ref<Engine::Transform> _referenceTransform;
    // Shader property ids of the two names, taken when enabled.
    int _posHash = -1;
    int _dirHash = -1;
};
