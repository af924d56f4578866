#pragma once
// A button in the world that the paw's aim hovers and a tap presses. Main thread only.

namespace Engine
{
class Transform;
}

class IWorldButton
{
public:
    virtual ~IWorldButton() = default;
    virtual bool Enabled() const = 0;
    virtual Engine::Transform& ButtonTransform() = 0;
    // Every tick while the paw aims at it; OnDeHover once when the aim moves away.
    virtual void OnHover() = 0;
    virtual void OnDeHover() = 0;
    // A press by touch: an enabled button raises its press events.
    virtual void OnButtonPressTouch() = 0;
    // A look-at ad button whose ring moves onto the screen when the remote switch says so: the paw's attractor
    // then shows no grab prompt over it.
    virtual bool UsesOnScreenAdButton() const { return false; }
};
