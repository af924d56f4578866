#pragma once
// Follows the right paw's hover: a progress that runs up over the transition time while the paw's grip
// detector hovers a grip and back down without, and the grab pose of the grip last hovered. The poses it would
// blend from them are not written to any bone. A component on the bird beside the grabber; main thread, late
// in each frame.

#include "GrabSystem/HandPoses/HandsPoses.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>

class HandsGrabber;

class HandsAnimator final : public Engine::Behaviour
{
public:
    float HoverProgressLeft() const { return _hoverProgressLeft; }
    float HoverProgressRight() const { return _hoverProgressRight; }
    const HandsPoses::HandPose& LastPoseLeft() const { return _lastPoseLeft; }
    const HandsPoses::HandPose& LastPoseRight() const { return _lastPoseRight; }

    void Awake() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    std::shared_ptr<const HandsPoses> LoadPoses(const Engine::AssetPath& path) const;

    // Seconds for the hover progress to run from 0 to 1.
    float _transition = 0.2f;
    Engine::AssetPath _poseOpen;
    Engine::AssetPath _poseClose;
    Engine::AssetPath _poseHover;
    Engine::Ref<HandsGrabber> _handsGrabber;
    std::shared_ptr<const HandsPoses> _open;
    std::shared_ptr<const HandsPoses> _close;
    std::shared_ptr<const HandsPoses> _hover;
    float _hoverProgressLeft = 0.0f;
    float _hoverProgressRight = 0.0f;
    HandsPoses::HandPose _lastPoseLeft;
    HandsPoses::HandPose _lastPoseRight;
};
