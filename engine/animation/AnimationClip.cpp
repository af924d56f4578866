/*
 * Turns clip JSON into curves and events, and samples a curve at a given time. Load takes the JSON
 * from the asset database; FromJson checks and converts it, giving up at the first faulty entry,
 * so that Sample can count on rising key times and complete values without testing for them. A
 * curve keeps its keys in two flat arrays, one time and Width() values per key. Curves built in
 * code enter through AddCurve or the Set helpers, which check nothing, so their callers must keep
 * the same rules.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/internal/AssetFields.h"

#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

// This is also the stride through `values`, so Sample and the parser must agree with it.
int ClipCurve::Width() const
{
    switch (property)
    {
    case ClipProperty::LocalPosition:
    case ClipProperty::LocalScale:
        return 3;
    case ClipProperty::LocalRotation:
        return 4;
    case ClipProperty::BlendShape:
    case ClipProperty::Float:
        return 1;
    }
    return 1;
}

// The caller's buffer needs room for Width() floats, up to four. Times outside the keys hold the
// first or last key; nothing is extrapolated.
void ClipCurve::Sample(float time, float* out) const
{
    const int width = Width();
    const size_t count = times.size();
    if (count == 0)
    {
        // Without keys a rotation gives the identity 0, 0, 0, 1 and every other property gives
        // zeros.
        for (int i = 0; i < width; ++i)
            out[i] = property == ClipProperty::LocalRotation && i == 3 ? 1.0f : 0.0f;
        return;
    }
    // A time that is not finite (a state time run off to infinity) compares with no key, so it takes the first.
    if (count == 1 || !std::isfinite(time) || time <= times.front())
    {
        std::copy_n(values.data(), width, out);
        return;
    }
    if (time >= times.back())
    {
        std::copy_n(values.data() + (count - 1) * static_cast<size_t>(width), width, out);
        return;
    }
    // First key after `time`; the segment is [hi - 1, hi].
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // The early returns leave `time` strictly between the first and last key, so hi is at least 1
    // and below count. With keys at 0, 0.5 and 1, a time of 0.25 gives hi 1, lo 0 and t 0.5, while
    // exactly 0.5 gives hi 2, lo 1 and t 0.
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    float t = span > 0.0f ? (time - times[lo]) / span : 1.0f;
    const float* a = values.data() + lo * static_cast<size_t>(width);
    const float* b = values.data() + hi * static_cast<size_t>(width);
    if (property == ClipProperty::LocalRotation)
    {
        // Along the shorter arc. Keys a few degrees apart (the usual frame-rate keys) take a
        // normalised lerp, which differs from slerp by far less than a hundredth of a degree there.
        float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        // A quaternion and its negation are the same rotation; a negative dot means the second key
        // is stored on the far side, so it is flipped.
        float sign = dot < 0.0f ? -1.0f : 1.0f;
        // For unit keys the dot is the cosine of half the angle between them, so 0.996 corresponds
        // to about 10 degrees of rotation.
        if (dot * sign > 0.996f)
        {
            float lengthSquared = 0.0f;
            for (int i = 0; i < 4; ++i)
            {
                out[i] = a[i] + (b[i] * sign - a[i]) * t;
                lengthSquared += out[i] * out[i];
            }
            // The straight blend falls slightly short of unit length. The keys point nearly the
            // same way here, so the length cannot come near zero.
            float inverse = 1.0f / std::sqrt(lengthSquared);
            for (int i = 0; i < 4; ++i)
                out[i] *= inverse;
            return;
        }
        Quaternion q = Slerp(Quaternion(a[3], a[0], a[1], a[2]), Quaternion(b[3], b[0], b[1], b[2]), t);
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
        return;
    }
    for (int i = 0; i < width; ++i)
        out[i] = a[i] + (b[i] - a[i]) * t;
}

// The clip's length is not touched: a clip built in code keeps length 0 until SetLength is called.
void AnimationClip::AddCurve(ClipCurve curve)
{
    _curves.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent animationEvent)
{
    // upper_bound inserts after events of equal time, so those keep the order in which they were
    // added.
    auto at = std::upper_bound(_events.begin(), _events.end(), animationEvent.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(animationEvent));
}

void AnimationClip::SetPositionCurve(const std::string& path, std::vector<float> times,
                                     const std::vector<Vector3>& values)
{
    ClipCurve curve;
    curve.path = path;
    curve.property = ClipProperty::LocalPosition;
    curve.times = std::move(times);
    for (const Vector3& v : values)
        curve.values.insert(curve.values.end(), {v.x, v.y, v.z});
    AddCurve(std::move(curve));
}

void AnimationClip::SetRotationCurve(const std::string& path, std::vector<float> times,
                                     const std::vector<Quaternion>& values)
{
    ClipCurve curve;
    curve.path = path;
    curve.property = ClipProperty::LocalRotation;
    curve.times = std::move(times);
    // Stored with w last, the layout Sample reads.
    for (const Quaternion& q : values)
        curve.values.insert(curve.values.end(), {q.x, q.y, q.z, q.w});
    AddCurve(std::move(curve));
}

void AnimationClip::SetFloatCurve(ClipProperty property, const std::string& path, const std::string& name,
                                  std::vector<float> times, std::vector<float> values)
{
    ClipCurve curve;
    curve.path = path;
    curve.property = property;
    curve.name = name;
    curve.times = std::move(times);
    curve.values = std::move(values);
    AddCurve(std::move(curve));
}

namespace
{

using namespace AnimationAssetFields;

ClipCurve ParseCurve(const nlohmann::json& j, const std::string& file, const std::string& where)
{
    CheckKeys(j, {"path", "property", "name", "keys"}, file, where);
    ClipCurve curve;
    curve.path = Text(j, "path", file, where);
    std::string property = Text(j, "property", file, where);
    bool euler = false;
    if (property == "position")
        curve.property = ClipProperty::LocalPosition;
    else if (property == "rotation")
        curve.property = ClipProperty::LocalRotation;
    else if (property == "euler")
    {
        curve.property = ClipProperty::LocalRotation;
        // Euler angles exist only in the file. Each key becomes a quaternion below, so Sample has
        // a single kind of rotation to handle.
        euler = true;
    }
    else if (property == "scale")
        curve.property = ClipProperty::LocalScale;
    else if (property == "blendShape")
        curve.property = ClipProperty::BlendShape;
    else if (property == "float")
        curve.property = ClipProperty::Float;
    else
        Fail(file, where, "unknown property '" + property + "'");
    curve.name = Text(j, "name", file, where);
    // The name is what picks the blend shape or parameter; the other properties are fully
    // identified by their path.
    if ((curve.property == ClipProperty::BlendShape || curve.property == ClipProperty::Float) && curve.name.empty())
        Fail(file, where, "'" + property + "' curves need a 'name'");
    auto keys = j.find("keys");
    // At least one key is required because FromJson reads the last key time of every parsed curve.
    if (keys == j.end() || !keys->is_array() || keys->empty())
        Fail(file, where, "'keys' must be a list of at least one key");
    // An Euler key has three numbers in the file but four once stored, so the reading width
    // differs from the curve's.
    const int width = euler ? 3 : curve.Width();
    for (size_t k = 0; k < keys->size(); ++k)
    {
        const nlohmann::json& key = (*keys)[k];
        std::string keyWhere = where + ".keys[" + std::to_string(k) + "]";
        CheckKeys(key, {"time", "value"}, file, keyWhere);
        float time = Number(key, "time", 0.0f, file, keyWhere);
        // Equal times are refused too: Sample's binary search needs sorted keys, and each segment
        // needs a span above zero to divide by.
        if (!curve.times.empty() && time <= curve.times.back())
            Fail(file, keyWhere, "key times must increase");
        curve.times.push_back(time);
        auto value = key.find("value");
        if (value == key.end())
            Fail(file, keyWhere, "missing 'value'");
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (width == 1)
        {
            if (!value->is_number())
                Fail(file, keyWhere, "'value' must be a number");
            v[0] = value->get<float>();
        }
        else
        {
            if (!value->is_array() || value->size() != static_cast<size_t>(width))
                Fail(file, keyWhere, "'value' must be a list of " + std::to_string(width) + " numbers");
            for (int i = 0; i < width; ++i)
            {
                if (!(*value)[static_cast<size_t>(i)].is_number())
                    Fail(file, keyWhere, "'value' must hold numbers");
                v[i] = (*value)[static_cast<size_t>(i)].get<float>();
            }
        }
        // A number such as 1e39 is valid JSON but beyond the range of a float. Slots the property
        // does not use are still 0 and pass.
        for (float x : v)
            if (!std::isfinite(x))
                Fail(file, keyWhere, "'value' must be finite");
        if (euler)
        {
            // Blending later runs between quaternions, not angles: keys of 0 and 270 degrees about
            // one axis turn 90 degrees the other way, and a full 360 gives no turn.
            Quaternion q = Euler(v[0], v[1], v[2]);
            v[0] = q.x;
            v[1] = q.y;
            v[2] = q.z;
            v[3] = q.w;
        }
        else if (curve.property == ClipProperty::LocalRotation)
        {
            // Keys in the file need not be unit length: 0, 0, 0, 2 becomes 0, 0, 0, 1. Sample's
            // dot test relies on this, and a near-zero key has no direction to scale.
            float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
            if (len < 1e-6f)
                Fail(file, keyWhere, "a rotation key must not be zero");
            for (float& x : v)
                x /= len;
        }
        // Uses the stored width, so a converted Euler key contributes all four values.
        curve.values.insert(curve.values.end(), v, v + curve.Width());
    }
    return curve;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& file)
{
    CheckKeys(json, {"name", "length", "frameRate", "loop", "rootMotion", "curves", "events"}, file, "");
    auto clip = std::make_shared<AnimationClip>();
    clip->_name = Text(json, "name", file, "");
    if (clip->_name.empty())
    {
        // Named after the file: "animations/Walk" -> "Walk".
        size_t slash = file.find_last_of('/');
        clip->_name = slash == std::string::npos ? file : file.substr(slash + 1);
        // "Walk.json" becomes "Walk"; the size test keeps a file called just ".json" from ending
        // up with an empty name.
        if (clip->_name.size() > 5 && clip->_name.ends_with(".json"))
            clip->_name.resize(clip->_name.size() - 5);
    }
    clip->_frameRate = Number(json, "frameRate", 30.0f, file, "");
    if (clip->_frameRate <= 0.0f)
        Fail(file, "frameRate", "must be above 0");
    clip->_loop = Flag(json, "loop", false, file, "");
    clip->_rootMotion = Flag(json, "rootMotion", false, file, "");
    float lastKey = 0.0f;
    if (auto curves = json.find("curves"); curves != json.end())
    {
        if (!curves->is_array())
            Fail(file, "curves", "must be a list");
        for (size_t i = 0; i < curves->size(); ++i)
        {
            clip->_curves.push_back(ParseCurve((*curves)[i], file, "curves[" + std::to_string(i) + "]"));
            // Key times rise within a curve, so its last key is its latest.
            lastKey = std::max(lastKey, clip->_curves.back().times.back());
        }
    }
    // Read after the curves and before the events: the default is the latest key, and events are
    // checked against the result. Curves ending at 0.8 and 1.2 give 1.2; no curves give 0.
    clip->_length = Number(json, "length", lastKey, file, "");
    if (clip->_length < 0.0f)
        Fail(file, "length", "must not be negative");
    if (auto events = json.find("events"); events != json.end())
    {
        if (!events->is_array())
            Fail(file, "events", "must be a list");
        for (size_t i = 0; i < events->size(); ++i)
        {
            const nlohmann::json& e = (*events)[i];
            std::string where = "events[" + std::to_string(i) + "]";
            CheckKeys(e, {"time", "function", "string", "float", "int"}, file, where);
            AnimationEvent event;
            event.time = Number(e, "time", 0.0f, file, where);
            // Both ends are allowed, so an event may sit exactly on the clip's last moment.
            if (event.time < 0.0f || event.time > clip->_length)
                Fail(file, where, "'time' must lie within the clip's length");
            event.functionName = Text(e, "function", file, where);
            if (event.functionName.empty())
                Fail(file, where, "missing 'function'");
            event.stringParameter = Text(e, "string", file, where);
            event.floatParameter = Number(e, "float", 0.0f, file, where);
            event.intParameter = Integer(e, "int", event.intParameter, file, where);
            // AddEvent sorts by time, so the file may list events in any order.
            clip->AddEvent(std::move(event));
        }
    }
    return clip;
}

// Builds a new clip on every call; AnimationSystem::LoadClip is the one that shares them. The path
// also serves as the file name in errors and as the source of a missing clip name.
std::shared_ptr<AnimationClip> AnimationClip::Load(AssetDatabase& assets, const std::string& assetPath)
{
    const nlohmann::json& json = assets.LoadJson(assetPath);
    return FromJson(json, assetPath);
}

} // namespace Engine
