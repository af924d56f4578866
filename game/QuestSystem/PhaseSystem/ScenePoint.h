#pragma once
// Base of the places in the town that the phase-based quest system sets to a numbered state, realised a second
// after the system initialises. No kind exists yet. Scene component; main thread only.

#include "engine/core/Behaviour.h"

class ScenePoint : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    virtual void Init() = 0;
    virtual void EraseData() = 0;
    // Makes the world show StateIndex.
    virtual void RealizeState() = 0;

    void ChangeState(int state) { StateIndex = state; }
    void RealChangeState(int state)
    {
        StateIndex = state;
        RealizeState();
    }

    int StateIndex = 0;
};
