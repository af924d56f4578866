#pragma once
// The plainest socket: a socketable that comes into it is snapped onto the attach pose at once by a kinematic
// move and stays kinematic there; no move-in, no layers, no follow. Released, it is put back at the scene root
// and falls. Built from scene data; ticks through the tick service while enabled. Main thread only.

#include "Sockets/Sockets/SocketBase.h"

class HandsGrabber;

class SocketSimple final : public SocketBase
{
public:
    void Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                   OverlapSphereFactory* overlapSphereFactory);
    void OnEnable() override;
    void OnDisable() override;

    using SocketBase::Attach;
    using SocketBase::Unattach;

protected:
    void Unhover(Socketable& socketable) override;
    void Attach(Socketable& socketable, bool force) override;
    void Unattach(Socketable& socketable, bool force) override;

private:
    HandsGrabber* _handsGrabber = nullptr;
};
