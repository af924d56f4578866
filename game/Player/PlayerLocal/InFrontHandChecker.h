#pragma once
// Marks which paw is in front of the body for the paws' anti-stuck components: each frame the paws whose
// gesture detector touches its cast point are flagged. Logs the paw it meets once per contact, not every
// frame. Scene component; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class Transform;
}
class PawAntiStuck;

class InFrontHandChecker final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void SphereCastCheck();

    Engine::Ref<PawAntiStuck> _leftPawAntiStuck;
    Engine::Ref<PawAntiStuck> _rightPawAntiStuck;
    int _handPhysicsMask = 0;
    Engine::Ref<Engine::Transform> _sphereCastPoint;
    // The first hit's name as last logged; empty while nothing is in front.
    std::string _loggedHit;
};
