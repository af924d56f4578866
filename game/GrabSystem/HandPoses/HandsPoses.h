#pragma once
// A left and a right paw pose: the local poses of the first bones of each claw, as a record asset under
// records/HandPoses. Grips name the pose the paw takes on them; HandsAnimator keeps the hovered grip's pose and
// blends between poses. Loaded read-only; main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/math/Quaternion.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{
class AssetDatabase;
class Transform;
} // namespace Engine

class HandsPoses : public Record
{
public:
    // A bone's pose relative to its parent.
    struct BonePose
    {
        Engine::Vector3 localPosition{0.0f};
        Engine::Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 localScale{1.0f};

        BonePose() = default;
        explicit BonePose(const Engine::Transform& transform);
        void ApplyState(Engine::Transform& transform, bool applyPos, bool applyRot, bool applyScale) const;
        // Position and scale blend linearly, rotation spherically; progress outside 0..1 extrapolates.
        static BonePose Lerp(const BonePose& from, const BonePose& to, float progress);
        BonePose Lerp(const BonePose& to, float progress) const { return Lerp(*this, to, progress); }
        void Serialize(Engine::Archive& archive);
    };

    // The bones of each finger (claw), in the order of the paw's bone arrays.
    struct HandPose
    {
        static constexpr size_t BlendedBones = 3;

        std::vector<BonePose> index, middle, ring, pinky, thumb;

        // A pose of three bones per finger, each blended with its finger's progress; none when either pose has
        // fewer than three bones in a finger.
        static std::optional<HandPose> Lerp(const HandPose& from, const HandPose& to, float indexProgress,
                                            float middleProgress, float ringProgress, float pinkyProgress,
                                            float thumbProgress);
        std::optional<HandPose> Lerp(const HandPose& to, float indexProgress, float middleProgress, float ringProgress,
                                     float pinkyProgress, float thumbProgress) const;
        // Curls in the order index, middle, ring, pinky, thumb.
        std::optional<HandPose> Lerp(const HandPose& to, std::span<const float, 5> fingerCurls) const;
        std::optional<HandPose> Lerp(const HandPose& to, float progress) const;
        void Serialize(Engine::Archive& archive);
    };

    HandPose HandLeft;
    HandPose HandRight;

    // The poses at assetPath, or null (logged) when the asset is missing, malformed or of another kind.
    static std::shared_ptr<const HandsPoses> Load(Engine::AssetDatabase& assets, std::string_view assetPath);

    void Serialize(Engine::Archive& archive) override;
};
