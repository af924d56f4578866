#pragma once
// What the break task needs of a breakable prop, whose class sits on a floor above the quests: its kind and
// the event it raises once, when it breaks. Breakable implements it. Main thread only.

#include "GeneralTools/ScriptableEnum/BreakableType.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Rigidbody;
}
class Breakable;

class IQuestBreakable
{
public:
    virtual ~IQuestBreakable() = default;
    virtual const BreakableType& GetBreakableType() const = 0;
    virtual Engine::Event<Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&>& BreakEvent() = 0;
};
