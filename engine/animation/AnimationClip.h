#pragma once
// Keyframed animation loaded from content/animations/*.json: curves keyed by a bone path
// relative to the animator's object ("" is that object, "Hips/Spine" a descendant) for local
// position, rotation (quaternion x, y, z, w or Euler degrees) and scale, blend-shape weights of a
// skinned mesh renderer, and free float curves that drive animator parameters of the same name;
// events; length, frame rate, loop and root-motion flags. Keys are linearly interpolated
// (rotations by slerp along the shorter arc). Immutable once loaded; shared by every
// animator that plays it, safe to sample from any thread.
//
// File shape:
//   {"name": "Walk", "length": 1, "frameRate": 30, "loop": true, "rootMotion": false,
//    "curves": [{"path": "Hips", "property": "position" | "rotation" | "euler" | "scale" |
//                "blendShape" | "float", "name": "Blink" (blendShape, float),
//                "keys": [{"time": 0, "value": [x, y, z] | [x, y, z, w] | number}, ...]}],
//    "events": [{"time": 0.5, "function": "Attack", "string": "", "float": 0, "int": 0}]}

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;

enum class ClipProperty
{
    LocalPosition, // 3 values
    LocalRotation, // 4 values, a unit quaternion
    LocalScale,    // 3 values
    BlendShape,    // 1 value, 0..100, on the SkinnedMeshRenderer at `path`
    Float,         // 1 value, the animator parameter `name`
};

// One property's keys, values flat: key k holds values [k * width, (k + 1) * width).
struct ClipCurve
{
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::string name; // blend shape or parameter name
    std::vector<float> times;
    std::vector<float> values;
    int Width() const;
    // Writes Width() values at `time` (clamped to the keys) into `out`.
    void Sample(float time, float* out) const;
};

class AnimationClip
{
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : _name(std::move(name)) {}

    // Parses a clip; throws SerializationError naming `file` and the faulty entry.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& file);
    // Loads "animations/Walk" (or any content path) through the asset database.
    static std::shared_ptr<AnimationClip> Load(AssetDatabase& assets, const std::string& assetPath);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float Length() const { return _length; }
    void SetLength(float seconds) { _length = seconds; }
    float FrameRate() const { return _frameRate; }
    void SetFrameRate(float fps) { _frameRate = fps; }
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    // Root motion: the curves of path "" become motion handed to the animator (see Animator),
    // not a pose written to its transform.
    bool HasRootMotion() const { return _rootMotion; }
    void SetRootMotion(bool rootMotion) { _rootMotion = rootMotion; }

    std::span<const ClipCurve> Curves() const { return _curves; }
    // Adds a curve built in code; keys must be sorted by time, values Width() per key.
    void AddCurve(ClipCurve curve);
    std::span<const AnimationEvent> Events() const { return _events; }
    // Keeps events sorted by time.
    void AddEvent(AnimationEvent animationEvent);

    // Convenience for tests and code-built clips: position or Euler keys over time.
    void SetPositionCurve(const std::string& path, std::vector<float> times, const std::vector<Vector3>& values);
    void SetRotationCurve(const std::string& path, std::vector<float> times, const std::vector<Quaternion>& values);
    void SetFloatCurve(ClipProperty property, const std::string& path, const std::string& name,
                       std::vector<float> times, std::vector<float> values);

private:
    std::string _name;
    float _length = 0.0f;
    float _frameRate = 30.0f;
    bool _loop = false;
    bool _rootMotion = false;
    std::vector<ClipCurve> _curves;
    std::vector<AnimationEvent> _events;
};

} // namespace Engine
