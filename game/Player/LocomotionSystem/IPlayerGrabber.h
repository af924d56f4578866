#pragma once
// The paw's grabber as the bird's body uses it: the grab, release and throw events its animation follows, the
// paw's flight placement and the flight grip a take-off switches to. The grab system's HandsGrabber implements
// it and PlayerInstaller binds it; main thread only.

#include "engine/core/Event.h"

#include <string>

class GripBase;
enum class HandType;

class IPlayerGrabber
{
public:
    virtual ~IPlayerGrabber() = default;

    // The grip now held (or let go) and the paw; the grab system's own events, so listeners keep their order.
    virtual Engine::Event<GripBase*, HandType>& EndGrabEvent() = 0;
    virtual Engine::Event<GripBase*, HandType>& EndUngrabEvent() = 0;
    // Raised when a throw starts, before the pickup leaves the paw.
    virtual Engine::Event<>& ThrowEvent() = 0;
    // The clip ("animations/...") the legs play holding the grip's pickup; empty without a grip, a pickup or a clip.
    virtual std::string GrabAnimationClip(const GripBase* grip) const = 0;

    // Whether a paw holds something now.
    virtual bool IsGrabbedLeft() const = 0;
    virtual bool IsGrabbedRight() const = 0;
    virtual bool IsFlightMode() const = 0;
    virtual void ToggleFlightMode(bool flying) = 0;
    // A held grip that asks for another grip in flight hands the paw to that one.
    virtual void RetargetGripForFlight() = 0;
};
