#pragma once
// Tags an object as a jump marker; nothing looks for it. No members.

#include "engine/core/Behaviour.h"

class Jump final : public Engine::Behaviour
{
};
