#include "GrabSystem/Managers/HandsGrabber.h"

#include "GrabSystem/Grips/GripBase.h"

BIRDTOWN_REGISTER_COMPONENT(HandsGrabber)

void HandsGrabber::Grab(GripBase& grip, HandType hand)
{
    _initialHand = hand;
    GripBase* held = _grabbedGripRight.Get();
    if (held != nullptr && (held == &grip || (held->GetPickup() != nullptr && held->GetPickup() == grip.GetPickup())))
        return;
    if (held != nullptr)
        Drop(false, true);
    _grabbedGripRight = &grip;
    OnEndGrab.Invoke(&grip, HandType::Right);
}

void HandsGrabber::Drop(bool /*raiseDropEvent*/, bool /*abletoGrab*/)
{
    GripBase* held = _grabbedGripRight.Get();
    if (held == nullptr)
        return;
    _grabbedGripRight = nullptr;
    OnEndUngrab.Invoke(held, HandType::Right);
}
