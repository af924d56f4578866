/*
 * Plays keyframed clips one at a time on the transforms under the component's object. Clips sit in
 * a list of entries, and both the playing clip and the queue refer to them by index. Starting a
 * clip resolves its curve paths to transforms if that has not been done yet; Evaluate then moves
 * the time on, raises the events passed, samples the bound curves and writes the pose. The
 * component takes part in the AnimationSystem's frame update from OnEnable until OnDisable.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/SerializationError.h"

#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Animation)

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::Serialize(Archive& archive)
{
    Behaviour::Serialize(archive);
    archive.Field("clip", _defaultClipPath);
    archive.Field("clips", _clipPaths);
    archive.Field("playAutomatically", playAutomatically);
    if (!archive.IsReading())
        return;
    AnimationSystem& system = AnimationSystem::Of(GetRuntime());
    try
    {
        // The listed clips go in first, so SetDefaultClip then finds a default that is also listed
        // by its name and adds no second entry.
        for (const AssetPath& path : _clipPaths)
            AddClip(system.LoadClip(path.Path));
        if (!_defaultClipPath.Empty())
            SetDefaultClip(system.LoadClip(_defaultClipPath.Path));
    }
    catch (const SerializationError& e)
    {
        // A default clip that fails to load is reported under "clips" too; clips added before the
        // failure stay in the list.
        archive.Fail("clips", e.what());
    }
}

void Animation::Awake()
{
    // Resolves paths ahead of the first play. Clips added later are bound by StartClip.
    for (Entry& entry : _clips)
        Bind(entry);
}

void Animation::OnEnable()
{
    AnimationSystem::Of(GetRuntime()).Register(*this);
    _registered = true;
    // OnDisable leaves the playing clip and its time alone, so a component enabled again carries
    // on where it was instead of restarting.
    if (playAutomatically && _defaultClip && !IsPlaying())
        Play();
}

void Animation::OnDisable()
{
    // Find does not create the system, so a component disabled after the system is gone has
    // nothing to do.
    if (_registered)
        if (AnimationSystem* system = AnimationSystem::Find(GetRuntime()))
            system->Unregister(*this);
    _registered = false;
}

void Animation::SetDefaultClip(std::shared_ptr<AnimationClip> clip)
{
    // Copied, as the clip is still needed below. Null clears the default and leaves the list
    // unchanged.
    _defaultClip = clip;
    if (clip && Find(clip->Name()) < 0)
        AddClip(std::move(clip));
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip)
{
    if (!clip)
        return;
    int existing = Find(clip->Name());
    if (existing >= 0)
    {
        // Replaced in place, because _playing and _queue hold indices into this list. The bindings
        // are dropped since they refer to the old clip's curves.
        _clips[static_cast<size_t>(existing)] = Entry{std::move(clip), {}, false};
        return;
    }
    _clips.push_back(Entry{std::move(clip), {}, false});
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const
{
    int index = Find(name);
    return index >= 0 ? _clips[static_cast<size_t>(index)].clip : nullptr;
}

int Animation::Find(std::string_view name) const
{
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].clip->Name() == name)
            return static_cast<int>(i);
    return -1;
}

void Animation::Bind(Entry& entry)
{
    entry.bound.clear();
    Transform& self = GetTransform();
    const auto curves = entry.clip->Curves();
    for (size_t c = 0; c < curves.size(); ++c)
    {
        const ClipCurve& curve = curves[c];
        // Free float values have no transform or renderer to go to, so this player leaves them
        // out.
        if (curve.property == ClipProperty::Float)
            continue;
        // A path that matches nothing drops only its own curve; the rest of the clip still plays.
        Transform* target = curve.path.empty() ? &self : self.Find(curve.path);
        if (target == nullptr)
            continue;
        BoundCurve bound;
        bound.curve = static_cast<int>(c);
        bound.transform = target;
        if (curve.property == ClipProperty::BlendShape)
        {
            bound.renderer = target->GetGameObject().GetComponent<SkinnedMeshRenderer>();
            std::shared_ptr<Mesh> mesh = bound.renderer != nullptr ? bound.renderer->SharedMesh() : nullptr;
            bound.blendShape = mesh ? mesh->GetBlendShapeIndex(curve.name) : -1;
            // Keeps only curves with a renderer, a mesh and a known shape, which is why WritePose
            // can use the renderer without a null check.
            if (bound.blendShape < 0)
                continue;
        }
        entry.bound.push_back(bound);
    }
    // Set even when some targets were missing, so later starts do not search for them again.
    entry.isBound = true;
}

void Animation::StartClip(int index)
{
    _playing = index;
    _time = 0.0f;
    // Lets the first Evaluate include events at time 0, which its open lower bound would otherwise
    // miss.
    _justStarted = true;
    Entry& entry = _clips[static_cast<size_t>(index)];
    if (!entry.isBound)
        Bind(entry);
}

bool Animation::Play()
{
    if (!_defaultClip)
    {
        Log::Warning("[Animation] '{}' has no default clip", GetGameObject().GetName());
        return false;
    }
    return Play(_defaultClip->Name());
}

bool Animation::Play(std::string_view name)
{
    int index = Find(name);
    if (index < 0)
    {
        Log::Warning("[Animation] '{}' has no clip '{}'", GetGameObject().GetName(), name);
        return false;
    }
    // Cleared only after the lookup succeeds: an unknown name leaves the current clip and queue as
    // they were.
    _queue.clear();
    StartClip(index);
    return true;
}

bool Animation::PlayQueued(std::string_view name)
{
    int index = Find(name);
    if (index < 0)
    {
        Log::Warning("[Animation] '{}' has no clip '{}'", GetGameObject().GetName(), name);
        return false;
    }
    if (_playing < 0)
        StartClip(index);
    else
        _queue.push_back(index);
    return true;
}

void Animation::Stop()
{
    _playing = -1;
    _time = 0.0f;
    _queue.clear();
}

bool Animation::IsPlaying(std::string_view name) const
{
    return _playing >= 0 && _clips[static_cast<size_t>(_playing)].clip->Name() == name;
}

void Animation::WritePose(Entry& entry, float time)
{
    const auto curves = entry.clip->Curves();
    // Four floats hold the widest curve, a rotation.
    float v[4];
    for (const BoundCurve& bound : entry.bound)
    {
        const ClipCurve& curve = curves[static_cast<size_t>(bound.curve)];
        curve.Sample(time, v);
        switch (curve.property)
        {
        case ClipProperty::LocalPosition:
            bound.transform->SetLocalPosition({v[0], v[1], v[2]});
            break;
        case ClipProperty::LocalRotation:
            // Curves store x, y, z, w, while the constructor takes w first.
            bound.transform->SetLocalRotation(Quaternion(v[3], v[0], v[1], v[2]));
            break;
        case ClipProperty::LocalScale:
            bound.transform->SetLocalScale({v[0], v[1], v[2]});
            break;
        case ClipProperty::BlendShape:
            bound.renderer->SetBlendShapeWeight(bound.blendShape, v[0]);
            break;
        case ClipProperty::Float:
            break;
        }
    }
}

void Animation::RaiseEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart)
{
    if (clip.Events().empty())
        return;
    for (const AnimationEvent& e : clip.Events())
    {
        // The range excludes `from` unless inclusiveStart is set, so adjoining frames never raise
        // an event twice: one at 0.5 fires in 0.4 to 0.5, not in 0.5 to 0.6.
        if (!((e.time > from || (inclusiveStart && e.time >= from)) && e.time <= to))
            continue;
        // Copied because the clip and its events are shared between players.
        AnimationEvent raised = e;
        raised.clip = &clip;
        raised.weight = 1.0f;
        for (const auto& component : GetGameObject().Components())
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component.get()))
            {
                // A receiver that throws does not keep the others from getting the event.
                try
                {
                    receiver->OnAnimationEvent(raised);
                }
                catch (const std::exception& ex)
                {
                    Log::Error("[Animation] '{}': event '{}' failed: {}", GetGameObject().GetName(), e.functionName,
                               ex.what());
                }
            }
    }
}

void Animation::Evaluate(float deltaTime)
{
    if (_playing < 0)
        return;
    Entry* entry = &_clips[static_cast<size_t>(_playing)];
    // The lower bound keeps the division below away from zero for an empty clip.
    float length = std::max(entry->clip->Length(), 1e-4f);
    float from = _time;
    bool fromStart = _justStarted;
    _justStarted = false;
    _time += std::max(deltaTime, 0.0f);
    if (entry->clip->IsLooping())
    {
        // Events once per loop crossed; the pose at the time within the loop.
        float loops = std::floor(_time / length);
        if (loops > 0.0f)
        {
            // With length 1, from 0.9 and a step of 1.3, _time is 2.2 and loops is 2: this raises
            // 0.9 to 1, the loop below one full pass, and the last call 0 to 0.2. The cap of 100
            // bounds the work after a huge step.
            RaiseEvents(*entry->clip, from, length, fromStart);
            for (int i = 1; i < static_cast<int>(std::min(loops, 100.0f)); ++i)
                RaiseEvents(*entry->clip, 0.0f, length, true);
            _time -= loops * length;
            RaiseEvents(*entry->clip, 0.0f, _time, true);
        }
        else
            RaiseEvents(*entry->clip, from, _time, fromStart);
        WritePose(*entry, _time);
        return;
    }
    float end = std::min(_time, length);
    RaiseEvents(*entry->clip, from, end, fromStart);
    // Written before the completion check, so a finished clip leaves its last pose in place.
    WritePose(*entry, end);
    if (_time < length)
        return;
    // Complete: the next queued clip starts with the time left over.
    float over = _time - length;
    if (_queue.empty())
    {
        _playing = -1;
        _time = 0.0f;
        return;
    }
    int next = _queue.front();
    _queue.erase(_queue.begin());
    StartClip(next);
    // A clip of length 1 that reached 1.3 puts the next one 0.3 in within the same frame. Each
    // nested call has first taken a clip off the queue.
    if (over > 0.0f)
        Evaluate(over);
}

} // namespace Engine
