#pragma once
// A simple clip player without a state machine, for props and tools (a gun's shot and idle
// clips): it plays one clip at a time on the bones under its object, by name or its default
// clip, and can queue a clip to start once the playing ones complete. A looping clip plays until
// stopped or replaced, so a clip queued behind it waits. Events go to the object's
// IAnimationEventReceiver components. Evaluated in the Animation stage; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AnimationClip;
class SkinnedMeshRenderer;

class Animation final : public Behaviour
{
public:
    Animation();
    ~Animation() override;

    void Serialize(Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The default clip (also listed among the clips) and the clips playable by name.
    std::shared_ptr<AnimationClip> GetDefaultClip() const { return _defaultClip; }
    void SetDefaultClip(std::shared_ptr<AnimationClip> clip);
    void AddClip(std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(_clips.size()); }

    bool playAutomatically = true;

    // Plays the default clip, or the named one, from its start, stopping the others and
    // clearing the queue. False (with a log line) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Starts the named clip once the playing clip completes (at once when nothing plays).
    bool PlayQueued(std::string_view name);
    void Stop();
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip; 0 when none plays.
    float GetTime() const { return _time; }

    // Advances by `deltaTime` seconds and writes the pose (the AnimationSystem calls it).
    void Evaluate(float deltaTime);

private:
    struct BoundCurve
    {
        int curve = -1;
        Transform* transform = nullptr;
        int blendShape = -1;
        SkinnedMeshRenderer* renderer = nullptr;
    };
    struct Entry
    {
        std::shared_ptr<AnimationClip> clip;
        std::vector<BoundCurve> bound;
        bool isBound = false;
    };

    int Find(std::string_view name) const;
    void Bind(Entry& entry);
    void StartClip(int index);
    void WritePose(Entry& entry, float time);
    void RaiseEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);

    AssetPath _defaultClipPath;
    std::vector<AssetPath> _clipPaths;
    std::shared_ptr<AnimationClip> _defaultClip;
    std::vector<Entry> _clips;
    std::vector<int> _queue;
    int _playing = -1;
    float _time = 0.0f;
    bool _justStarted = false;
    bool _registered = false;
};

} // namespace Engine
