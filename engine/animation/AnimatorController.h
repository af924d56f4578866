#pragma once
// A state machine asset loaded from content/animators/*.json: parameters, and layers with a
// weight, an optional mask (bone paths that the layer may drive, each with its descendants),
// override or additive blending, an IK pass flag, states (a clip or a blend tree, speed with an
// optional multiplier parameter, cycle offset), transitions with conditions, exit time and
// cross-fades in normalised or fixed time, and any-state transitions. States are found by the
// hash of their name ("Idle") and of their full path ("Base Layer.Idle"). Immutable after
// loading; shared by every animator that uses it.
//
// File shape:
//   {"name": "Bird", "parameters": [{"name": "Speed", "type": "float"|"int"|"bool"|"trigger",
//                                     "default": 0}],
//    "layers": [{"name": "Base Layer", "weight": 1, "blending": "override"|"additive",
//                "mask": ["Hips/Spine"], "ikPass": false, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "animations/Idle", "speed": 1,
//                            "speedParameter": "RunSpeed", "cycleOffset": 0,
//                            "cycleOffsetParameter": "CycleOffset",
//                            "blendTree": {"type": "1D"|"2DSimpleDirectional"|"2DFreeformCartesian",
//                                          "parameter": "Speed", "parameterY": "Turn",
//                                          "children": [{"clip": ..., "threshold": 0,
//                                                        "position": [x, y], "timeScale": 1}]},
//                            "transitions": [{"to": "Walk", "duration": 0.25, "fixedDuration": false,
//                                             "offset": 0, "hasExitTime": false, "exitTime": 0.9,
//                                             "conditions": [{"parameter": "Speed",
//                                                             "mode": "greater"|"less"|"equals"|
//                                                                     "notEqual"|"if"|"ifNot",
//                                                             "threshold": 0.1}]}]}],
//                "anyStateTransitions": [... as above, plus "canTransitionToSelf": false]}]}

#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/RuntimeAnimatorController.h"
#include "engine/math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;

enum class AnimatorLayerBlendingMode
{
    Override,
    Additive,
};

enum class AnimatorConditionMode
{
    If,       // bool or trigger set
    IfNot,    // bool clear
    Greater,  // float or int above threshold
    Less,     // float or int below threshold
    Equals,   // int equal
    NotEqual, // int different
};

struct AnimatorCondition
{
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1; // into Parameters(), set by Finish
};

struct AnimatorStateTransition
{
    std::string destination; // state name in the same layer
    int destinationIndex = -1;
    float duration = 0.0f; // seconds when fixedDuration, else a fraction of the source state's length
    bool fixedDuration = false;
    float offset = 0.0f; // normalised start time in the destination
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised; below 1 it fires in every loop
    bool canTransitionToSelf = false; // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

enum class BlendTreeType
{
    Simple1D,
    SimpleDirectional2D,
    FreeformCartesian2D,
};

struct BlendTreeChild
{
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
    Vector2 position{0.0f};
    float timeScale = 1.0f;
};

struct BlendTree
{
    BlendTreeType type = BlendTreeType::Simple1D;
    std::string parameter;
    std::string parameterY;
    std::vector<BlendTreeChild> children; // 1D: sorted by threshold
    int parameterIndex = -1;              // set by Finish
    int parameterYIndex = -1;
};

struct AnimatorState
{
    std::string name;
    int nameHash = 0;                     // StringToHash(name)
    int fullPathHash = 0;                 // StringToHash(layer name + "." + name)
    std::shared_ptr<AnimationClip> clip;  // null for an empty state or a blend tree
    std::shared_ptr<BlendTree> blendTree; // null for a clip state
    float speed = 1.0f;
    std::string speedParameter;         // a float that multiplies speed; empty for none
    int speedParameterIndex = -1;       // set by Finish
    float cycleOffset = 0.0f;           // normalised shift of where the state samples its cycle
    std::string cycleOffsetParameter;   // a float to read the shift from instead; empty for none
    int cycleOffsetParameterIndex = -1; // set by Finish
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer
{
    std::string name;
    float defaultWeight = 1.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    std::vector<std::string> mask; // empty: every bone
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController final : public RuntimeAnimatorController
{
public:
    AnimatorController() = default;

    // Parses a controller; clip paths load through `assets`. Throws SerializationError naming
    // `file` (and the clip file for a clip that is missing or malformed).
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& file,
                                                        AssetDatabase& assets);
    static std::shared_ptr<AnimatorController> Load(AssetDatabase& assets, const std::string& assetPath);

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const AnimatorController* Controller() const override { return this; }
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override
    {
        return original;
    }
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const override;

    const std::vector<AnimatorControllerParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorControllerLayer>& Layers() const { return _layers; }

    // Building in code (tests, generated content). Call Finish() once the layers are complete:
    // it computes the hashes and resolves transition destinations, and throws SerializationError
    // for a transition to an unknown state or a condition on an unknown parameter.
    void AddParameter(AnimatorControllerParameter parameter);
    AnimatorControllerLayer& AddLayer(std::string name);
    AnimatorControllerLayer& EditLayer(int index) { return _layers.at(static_cast<size_t>(index)); }
    void Finish(const std::string& file = "<code>");

private:
    std::string _name;
    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<AnimatorControllerLayer> _layers;
};

} // namespace Engine
