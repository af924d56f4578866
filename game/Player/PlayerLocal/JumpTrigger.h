#pragma once
// Tags a trigger collider as a jump zone of the paw gestures and says which way its jump goes.

#include "engine/core/Behaviour.h"

#include <span>
#include <utility>

enum class JumpDirection
{
    Forward = 0,
    Backward = 1,
};

inline std::span<const std::pair<JumpDirection, const char*>> EnumNames(JumpDirection)
{
    static constexpr std::pair<JumpDirection, const char*> names[] = {
        {JumpDirection::Forward, "Forward"},
        {JumpDirection::Backward, "Backward"},
    };
    return names;
}

class JumpTrigger final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    JumpDirection Direction = JumpDirection::Forward;
};
