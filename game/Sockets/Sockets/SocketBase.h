#pragma once
// An attach point: holds socketables under its own transform at the attach pose and reports each attach
// (with whether it was forced) and each detach. Socketables named in `_attachOnStart` are force-attached
// when the socket starts, so scene data can put a prop in a hand. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class Socketable;

class SocketBase : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    // Takes the socketable from any socket holding it; nothing when this socket already holds it.
    void Attach(Socketable& socketable) { AttachSocketable(socketable, false); }
    void ForceAttach(Socketable& socketable) { AttachSocketable(socketable, true); }
    // Lets go of one socketable; nothing when this socket does not hold it.
    void Unattach(Socketable& socketable);
    // Lets go of everything it holds.
    void ForceUnattach(bool dueToDisabling);

    const std::vector<Engine::Ref<Socketable>>& Socketables() const { return _socketables; }
    bool Holds(const Socketable& socketable) const;

    // (socketable, forced)
    Engine::Event<Socketable*, bool> Attached;
    Engine::Event<Socketable*> Unattached;

private:
    friend class Socketable;
    void AttachSocketable(Socketable& socketable, bool forced);
    // A destroyed socketable leaves the list without a detach: nobody took it.
    void Forget(const Socketable& socketable);

    std::vector<Engine::Ref<Socketable>> _attachOnStart;
    std::vector<Engine::Ref<Socketable>> _socketables;
};
