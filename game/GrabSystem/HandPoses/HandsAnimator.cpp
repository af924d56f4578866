/*
 * Seeds the last pose of both paws from the close pose in Awake; LateUpdate then works on the
 * right paw alone, copying the hovered grip's pose and stepping the progress. The getters return
 * what those two left behind, so a reader that runs before LateUpdate sees the previous frame's
 * values.
 */
#include "GrabSystem/HandPoses/HandsAnimator.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Grips/GripDetector.h"
#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(HandsAnimator)

std::shared_ptr<const HandsPoses> HandsAnimator::LoadPoses(const Engine::AssetPath& path) const
{
    return path.Path.empty() ? nullptr : HandsPoses::Load(GetRuntime().Assets(), path.Path);
}

void HandsAnimator::Awake()
{
    _open = LoadPoses(_poseOpen);
    _close = LoadPoses(_poseClose);
    _hover = LoadPoses(_poseHover);
    if (_close != nullptr)
    {
        _lastPoseLeft = _close->HandLeft;
        _lastPoseRight = _close->HandRight;
    }
}

void HandsAnimator::LateUpdate()
{
    const HandsGrabber* grabber = _handsGrabber.Get();
    const GripDetector* detector = grabber != nullptr ? grabber->GripDetectorRight() : nullptr;
    const bool hovering = detector != nullptr && detector->IsHover();
    // Without a hover, or on a grip that has no pose, the last pose stays as it was, so it is
    // still there while the progress runs back to 0.
    if (hovering)
        if (const GripBase* grip = detector->GripHover())
            if (const HandsPoses* pose = grip->GrabPose())
                _lastPoseRight = pose->HandRight;
    // The step is the frame's share of the transition: 0.02 s of 0.2 s gives 0.1, so ten such
    // frames fill the progress. A transition of zero or less gives 1, which jumps straight to
    // either end and avoids the division.
    const float step = _transition > 0.0f ? GetRuntime().GetTime().DeltaTime() / _transition : 1.0f;
    _hoverProgressRight = std::clamp(_hoverProgressRight + (hovering ? step : -step), 0.0f, 1.0f);
}

void HandsAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("_transition", _transition);
    archive.Field("_poseOpen", _poseOpen);
    archive.Field("_poseClose", _poseClose);
    archive.Field("_PoseHover", _poseHover);
    archive.Field("_handsGrabber", _handsGrabber);
}
