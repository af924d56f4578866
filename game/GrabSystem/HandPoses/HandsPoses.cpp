/*
 * Captures, blends, applies and loads paw poses. The HandPose blends all end in the static Lerp
 * with five progress values, which works finger by finger and leaves each bone to BonePose::Lerp.
 * Blending builds new poses and never changes its inputs, so poses shared through the const
 * pointer from Load can be blended freely. Serialize runs down the same nesting: record, hand,
 * finger, bone.
 */
#include "GrabSystem/HandPoses/HandsPoses.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(HandsPoses)

HandsPoses::BonePose::BonePose(const Engine::Transform& transform)
    : localPosition(transform.GetLocalPosition()), localRotation(transform.GetLocalRotation()),
      localScale(transform.GetLocalScale())
{
}

// The stored values are local, so where the bone ends up depends on its parent. A part whose flag
// is off keeps the transform's own value; passing applyRot alone, for instance, bends a finger
// without changing its bone offsets or scale.
void HandsPoses::BonePose::ApplyState(Engine::Transform& transform, bool applyPos, bool applyRot, bool applyScale) const
{
    if (applyPos)
        transform.SetLocalPosition(localPosition);
    if (applyRot)
        transform.SetLocalRotation(localRotation);
    if (applyScale)
        transform.SetLocalScale(localScale);
}

// Progress is not clamped: a position going from 0 to 10 gives 5 at 0.5 and 12 at 1.2. Callers
// that want to stay between the two poses must limit it themselves.
HandsPoses::BonePose HandsPoses::BonePose::Lerp(const BonePose& from, const BonePose& to, float progress)
{
    BonePose blended;
    blended.localPosition = Engine::LerpUnclamped(from.localPosition, to.localPosition, progress);
    blended.localRotation = Engine::SlerpUnclamped(from.localRotation, to.localRotation, progress);
    blended.localScale = Engine::LerpUnclamped(from.localScale, to.localScale, progress);
    return blended;
}

void HandsPoses::BonePose::Serialize(Engine::Archive& archive)
{
    archive.Field("localPosition", localPosition);
    archive.Field("localRotation", localRotation);
    archive.Field("localScale", localScale);
}

std::optional<HandsPoses::HandPose> HandsPoses::HandPose::Lerp(const HandPose& from, const HandPose& to,
                                                               float indexProgress, float middleProgress,
                                                               float ringProgress, float pinkyProgress,
                                                               float thumbProgress)
{
    using Finger = std::vector<BonePose> HandPose::*;
    // Pairs each finger's vector, as a pointer to member, with its progress, so one loop serves
    // all five. A progress put beside the wrong member would curl the wrong finger.
    const std::array<std::pair<Finger, float>, 5> fingers{{{&HandPose::index, indexProgress},
                                                           {&HandPose::middle, middleProgress},
                                                           {&HandPose::ring, ringProgress},
                                                           {&HandPose::pinky, pinkyProgress},
                                                           {&HandPose::thumb, thumbProgress}}};
    HandPose blended;
    for (const auto& [finger, progress] : fingers)
    {
        const std::vector<BonePose>& a = from.*finger;
        const std::vector<BonePose>& b = to.*finger;
        // Tested before any bone of this finger is read, since the loop below indexes without
        // checks. One short finger rejects the whole hand, and the fingers blended so far are
        // discarded.
        if (a.size() < BlendedBones || b.size() < BlendedBones)
            return std::nullopt;
        std::vector<BonePose>& out = blended.*finger;
        out.reserve(BlendedBones);
        // Bones past the third are left out: two fingers of four bones each blend into one of
        // three.
        for (size_t bone = 0; bone < BlendedBones; ++bone)
            out.push_back(BonePose::Lerp(a[bone], b[bone], progress));
    }
    return blended;
}

std::optional<HandsPoses::HandPose> HandsPoses::HandPose::Lerp(const HandPose& to, float indexProgress,
                                                               float middleProgress, float ringProgress,
                                                               float pinkyProgress, float thumbProgress) const
{
    return Lerp(*this, to, indexProgress, middleProgress, ringProgress, pinkyProgress, thumbProgress);
}

std::optional<HandsPoses::HandPose> HandsPoses::HandPose::Lerp(const HandPose& to,
                                                               std::span<const float, 5> fingerCurls) const
{
    // The span's fixed extent of 5 keeps these indexes in range.
    return Lerp(*this, to, fingerCurls[0], fingerCurls[1], fingerCurls[2], fingerCurls[3], fingerCurls[4]);
}

std::optional<HandsPoses::HandPose> HandsPoses::HandPose::Lerp(const HandPose& to, float progress) const
{
    return Lerp(*this, to, progress, progress, progress, progress, progress);
}

void HandsPoses::HandPose::Serialize(Engine::Archive& archive)
{
    archive.Field("index", index);
    archive.Field("middle", middle);
    archive.Field("ring", ring);
    archive.Field("pinky", pinky);
    archive.Field("thumb", thumb);
}

std::shared_ptr<const HandsPoses> HandsPoses::Load(Engine::AssetDatabase& assets, std::string_view assetPath)
{
    // RecordLoader logs an asset that is missing or malformed.
    std::unique_ptr<Record> loaded = RecordLoader::Load(assets, assetPath);
    // The cast only looks at the record, which loaded still owns. On a match ownership is released
    // and passed to the shared pointer, so there is one owner at a time; on a mismatch loaded
    // deletes the record when the function returns.
    if (auto* poses = dynamic_cast<HandsPoses*>(loaded.get()))
    {
        loaded.release();
        return std::shared_ptr<const HandsPoses>(poses);
    }
    // A null record was already logged by the loader, so this message is kept for a record of
    // another type.
    if (loaded != nullptr)
        Engine::Log::Error("[HandsPoses] '{}' is not a HandsPoses record", assetPath);
    return nullptr;
}

void HandsPoses::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("HandLeft", HandLeft);
    archive.Field("HandRight", HandRight);
}
