#pragma once
// Raises the wanted level when its breakable breaks: by a curve-scaled amount, or up to a least star count.
// Placed in scenes beside a breakable; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Breakable;
class WantedSystem;

class BreakableRaiseWantedLevel final : public Engine::Behaviour
{
public:
    void Construct(WantedSystem* wantedSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

private:
    void OnBreak();

    Engine::Ref<Breakable> _breakable;
    bool _raiseUpToMinLevel = false;
    float _value = 0.0f;
    WantedSystem* _wantedSystem = nullptr;
    Engine::ScopedConnection _breakConnection;
};
