/*
 * Builds an animator controller from JSON and turns the names in it into indices and hashes. Load
 * fetches the JSON and hands it to FromJson, which reads parameters first, then layer by layer the
 * states, blend trees and transitions, while still keeping references as plain names. Finish then
 * runs once everything is in place, because a transition may name a state that comes later in the
 * list; it resolves names, checks that kinds fit and sorts 1D blend children. Errors go through
 * Fail with the file and a path such as "layers[0].states[2]", and the code after a Fail relies on
 * it not returning.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/internal/AssetFields.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine
{

namespace
{

using namespace AnimationAssetFields;

// Gives states and blend children that name the same path one shared clip object within a load.
// AnimationClips compares clips by pointer, so it depends on this to list such a clip once.
std::shared_ptr<AnimationClip> LoadClip(AssetDatabase& assets, const std::string& path, const std::string& file,
                                        const std::string& where,
                                        std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& loaded)
{
    if (auto it = loaded.find(path); it != loaded.end())
        return it->second;
    try
    {
        auto clip = AnimationClip::Load(assets, path);
        // Stored after the load has succeeded, so a path that fails leaves no null entry behind
        // for a later lookup to return.
        loaded[path] = clip;
        return clip;
    }
    catch (const SerializationError& e)
    {
        // Reports the clip's error again under the controller's file and the place that names the
        // clip, since the inner message alone would not say which state asked for it. Exceptions
        // of other types pass through unchanged. There is no return after this, so Fail has to
        // throw.
        Fail(file, where, std::string("clip '") + path + "': " + e.what());
    }
}

// Reads one transition but leaves the destination and the condition parameters as names; Finish
// fills in destinationIndex and parameterIndex. `anyState` decides which keys are listed as
// allowed: canTransitionToSelf is listed just for any-state transitions.
AnimatorStateTransition ParseTransition(const nlohmann::json& j, bool anyState, const std::string& file,
                                        const std::string& where)
{
    if (anyState)
        CheckKeys(j,
                  {"to", "duration", "fixedDuration", "offset", "hasExitTime", "exitTime", "conditions",
                   "canTransitionToSelf"},
                  file, where);
    else
        CheckKeys(j, {"to", "duration", "fixedDuration", "offset", "hasExitTime", "exitTime", "conditions"}, file,
                  where);
    AnimatorStateTransition t;
    t.destination = Text(j, "to", file, where);
    if (t.destination.empty())
        Fail(file, where, "missing 'to'");
    // An absent duration is 0. Whether the number means seconds or a fraction depends on
    // fixedDuration, so the one check that fits both is that it is not negative.
    t.duration = Number(j, "duration", 0.0f, file, where);
    if (t.duration < 0.0f)
        Fail(file, where, "'duration' must not be negative");
    t.fixedDuration = Flag(j, "fixedDuration", false, file, where);
    t.offset = Number(j, "offset", 0.0f, file, where);
    t.hasExitTime = Flag(j, "hasExitTime", false, file, where);
    t.exitTime = Number(j, "exitTime", 1.0f, file, where);
    t.canTransitionToSelf = Flag(j, "canTransitionToSelf", false, file, where);
    // The list is optional, as an exit time alone is enough to make a transition valid.
    if (const nlohmann::json* conditions = List(j, "conditions", file, where))
    {
        for (size_t i = 0; i < conditions->size(); ++i)
        {
            const nlohmann::json& c = (*conditions)[i];
            std::string cw = where + ".conditions[" + std::to_string(i) + "]";
            CheckKeys(c, {"parameter", "mode", "threshold"}, file, cw);
            AnimatorCondition condition;
            condition.parameter = Text(c, "parameter", file, cw);
            std::string mode = Text(c, "mode", file, cw);
            // A condition without a mode counts as "if", so {"parameter": "Jump"} is complete for
            // a bool or trigger. On a float or int parameter the same entry passes here and is
            // rejected in Finish, where the parameter's type is known.
            if (mode == "if" || mode.empty())
                condition.mode = AnimatorConditionMode::If;
            else if (mode == "ifNot")
                condition.mode = AnimatorConditionMode::IfNot;
            else if (mode == "greater")
                condition.mode = AnimatorConditionMode::Greater;
            else if (mode == "less")
                condition.mode = AnimatorConditionMode::Less;
            else if (mode == "equals")
                condition.mode = AnimatorConditionMode::Equals;
            else if (mode == "notEqual")
                condition.mode = AnimatorConditionMode::NotEqual;
            else
                Fail(file, cw, "unknown mode '" + mode + "'");
            // Read for each mode, including "if" and "ifNot"; when left out it is 0, so "greater"
            // alone is stored with a threshold of 0.
            condition.threshold = Number(c, "threshold", 0.0f, file, cw);
            t.conditions.push_back(std::move(condition));
        }
    }
    // Without either, nothing would say when to leave the state. {"to": "Run"} fails here, while
    // {"to": "Run", "hasExitTime": true} passes with an exit time of 1.
    if (!t.hasExitTime && t.conditions.empty())
        Fail(file, where, "a transition needs an exit time or a condition");
    return t;
}

} // namespace

// Collects the distinct clips in order of first use, from plain states and blend tree children
// alike. Null clips, as in a state that plays nothing, are skipped. The duplicate test is a linear
// search over the result, so the cost grows with the square of the clip count.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::AnimationClips() const
{
    std::vector<std::shared_ptr<AnimationClip>> clips;
    auto add = [&clips](const std::shared_ptr<AnimationClip>& clip)
    {
        if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end())
            clips.push_back(clip);
    };
    for (const AnimatorControllerLayer& layer : _layers)
        for (const AnimatorState& state : layer.states)
        {
            add(state.clip);
            if (state.blendTree)
                for (const BlendTreeChild& child : state.blendTree->children)
                    add(child.clip);
        }
    return clips;
}

// The name's hash is not set here, and a repeated name is not noticed until Finish runs. Adding a
// parameter can also move the array, so pointers into _parameters must not be kept across this
// call.
void AnimatorController::AddParameter(AnimatorControllerParameter parameter)
{
    _parameters.push_back(std::move(parameter));
}

// Returns a reference into _layers for the caller to fill in. Treat it as valid just until the
// next AddLayer, which may move the elements; FromJson completes one layer before it adds another.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string name)
{
    _layers.emplace_back();
    _layers.back().name = std::move(name);
    return _layers.back();
}

// Resolves and checks whatever _parameters and _layers hold, stopping at the first error. The
// indices it stores are positions in _parameters and in each layer's states, so after adding,
// removing or reordering either, run it again or they point at the wrong entry.
void AnimatorController::Finish(const std::string& file)
{
    for (AnimatorControllerParameter& p : _parameters)
        p.nameHash = AnimatorHash::StringToHash(p.name);
    for (size_t a = 0; a < _parameters.size(); ++a)
        for (size_t b = a + 1; b < _parameters.size(); ++b)
            if (_parameters[a].name == _parameters[b].name)
                Fail(file, "parameters", "'" + _parameters[a].name + "' is declared twice");
    // The pointer returned leads into _parameters itself, which is what lets indexOf turn it into
    // an index. It stays valid because nothing is added to the array while Finish runs.
    auto findParameter = [this](const std::string& name) -> const AnimatorControllerParameter*
    {
        for (const AnimatorControllerParameter& p : _parameters)
            if (p.name == name)
                return &p;
        return nullptr;
    };
    // Pointer subtraction gives the position: a pointer to the third parameter yields 2. It needs
    // `p` to come from _parameters, not from a copy.
    auto indexOf = [this](const AnimatorControllerParameter* p)
    { return p != nullptr ? static_cast<int>(p - _parameters.data()) : -1; };
    // FromJson tests just whether the list is there, so one with no entries is caught here.
    if (_layers.empty())
        Fail(file, "layers", "a controller needs at least one layer");
    for (size_t l = 0; l < _layers.size(); ++l)
    {
        AnimatorControllerLayer& layer = _layers[l];
        std::string lw = "layers[" + std::to_string(l) + "]";
        // Compares with earlier layers alone, so each pair is checked once and the error names the
        // later of the two.
        for (size_t other = 0; other < l; ++other)
            if (_layers[other].name == layer.name)
                Fail(file, lw, "layer name '" + layer.name + "' is used twice");
        // Each state gets two hashes: state "Run" in layer "Base" is hashed as "Run" and as
        // "Base.Run". The short one can repeat across layers, which is why the full path includes
        // the layer name.
        for (AnimatorState& state : layer.states)
        {
            state.nameHash = AnimatorHash::StringToHash(state.name);
            state.fullPathHash = AnimatorHash::StringToHash(layer.name + "." + state.name);
        }
        // Shared by state transitions and any-state transitions. The destination is looked up in
        // the current layer alone, so a transition cannot lead into another layer. The search does
        // not stop at a match, but state names are checked for duplicates in the loop below, so a
        // controller that passes Finish has just one match.
        auto resolve = [&](AnimatorStateTransition& t, const std::string& where)
        {
            t.destinationIndex = -1;
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == t.destination)
                    t.destinationIndex = static_cast<int>(s);
            if (t.destinationIndex < 0)
                Fail(file, where, "no state '" + t.destination + "' in layer '" + layer.name + "'");
            for (AnimatorCondition& c : t.conditions)
            {
                const AnimatorControllerParameter* p = findParameter(c.parameter);
                if (p == nullptr)
                    Fail(file, where, "no parameter '" + c.parameter + "'");
                c.parameterIndex = indexOf(p);
                bool numeric = p->type == AnimatorControllerParameterType::Float ||
                               p->type == AnimatorControllerParameterType::Int;
                bool flag = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
                bool integerOnly = c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
                // "if" and "ifNot" need a bool or trigger, "greater" and "less" a float or int,
                // "equals" and "notEqual" an int. For "equals" on a float, flag is false and
                // numeric is true, so the first two tests let it through and the integerOnly test
                // rejects it.
                if ((flag && numeric) || (!flag && !numeric) ||
                    (integerOnly && p->type != AnimatorControllerParameterType::Int))
                    Fail(file, where, "the condition's mode does not fit parameter '" + c.parameter + "'");
            }
        };
        for (size_t s = 0; s < layer.states.size(); ++s)
        {
            AnimatorState& state = layer.states[s];
            std::string sw = lw + ".states[" + std::to_string(s) + "]";
            for (size_t other = 0; other < s; ++other)
                if (layer.states[other].name == state.name)
                    Fail(file, sw, "state name '" + state.name + "' is used twice");
            // An empty name means that no parameter drives the speed, and the index is then left
            // untouched. The cycle offset and mirror blocks below follow the same pattern.
            if (!state.speedParameter.empty())
            {
                const AnimatorControllerParameter* p = findParameter(state.speedParameter);
                if (p == nullptr || p->type != AnimatorControllerParameterType::Float)
                    Fail(file, sw, "speed parameter '" + state.speedParameter + "' is not a float parameter");
                state.speedParameterIndex = indexOf(p);
            }
            if (!state.cycleOffsetParameter.empty())
            {
                const AnimatorControllerParameter* p = findParameter(state.cycleOffsetParameter);
                if (p == nullptr || p->type != AnimatorControllerParameterType::Float)
                    Fail(file, sw,
                         "cycle offset parameter '" + state.cycleOffsetParameter + "' is not a float parameter");
                state.cycleOffsetParameterIndex = indexOf(p);
            }
            if (!state.mirrorParameter.empty())
            {
                const AnimatorControllerParameter* p = findParameter(state.mirrorParameter);
                // A trigger is refused here, although it shares defaultBool with bool parameters.
                if (p == nullptr || p->type != AnimatorControllerParameterType::Bool)
                    Fail(file, sw, "mirror parameter '" + state.mirrorParameter + "' is not a bool parameter");
                state.mirrorParameterIndex = indexOf(p);
            }
            if (state.blendTree)
            {
                // Handles both axes in one loop; comparing the address of the name tells which of
                // the two index fields receives the result.
                for (const std::string* name : {&state.blendTree->parameter, &state.blendTree->parameterY})
                {
                    // A 1D tree may leave parameterY out, but if it gives one, that must still
                    // name a float parameter. The 2D types need both.
                    if (name->empty() && name == &state.blendTree->parameterY &&
                        state.blendTree->type == BlendTreeType::Simple1D)
                        continue;
                    const AnimatorControllerParameter* p = findParameter(*name);
                    if (p == nullptr || p->type != AnimatorControllerParameterType::Float)
                        Fail(file, sw, "blend parameter '" + *name + "' is not a float parameter");
                    (name == &state.blendTree->parameter ? state.blendTree->parameterIndex
                                                         : state.blendTree->parameterYIndex) = indexOf(p);
                }
                // Puts 1D children in ascending threshold order, so thresholds 2, 0, 1 become 0,
                // 1, 2 and child indices no longer match the JSON. Whole children move, keeping
                // clip and time scale together, and equal thresholds keep their listed order. 2D
                // children stay as listed.
                if (state.blendTree->type == BlendTreeType::Simple1D)
                    std::stable_sort(state.blendTree->children.begin(), state.blendTree->children.end(),
                                     [](const BlendTreeChild& a, const BlendTreeChild& b)
                                     { return a.threshold < b.threshold; });
            }
            for (size_t t = 0; t < state.transitions.size(); ++t)
                resolve(state.transitions[t], sw + ".transitions[" + std::to_string(t) + "]");
        }
        for (size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
            resolve(layer.anyStateTransitions[t], lw + ".anyStateTransitions[" + std::to_string(t) + "]");
        // A layer without states has nothing to start in and is accepted. Otherwise the index must
        // lie in 0..size-1, which matters for layers filled through AddLayer, where no default
        // state name was matched.
        if (!layer.states.empty() &&
            (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size())))
            Fail(file, lw, "default state out of range");
    }
}

// Builds the controller in one pass and returns it after Finish has accepted it, so a caller does
// not receive a half-resolved one. `file` is used for error messages and as the source of a
// fallback name; clips are loaded through `assets` along the way.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, const std::string& file,
                                                                 AssetDatabase& assets)
{
    CheckKeys(json, {"name", "parameters", "layers"}, file, "");
    auto controller = std::make_shared<AnimatorController>();
    controller->_name = Text(json, "name", file, "");
    if (controller->_name.empty())
    {
        // Falls back to the last part of the path with its extension: "anims/hero.json" gives
        // "hero.json". A path without a slash is used whole.
        size_t slash = file.find_last_of('/');
        controller->_name = slash == std::string::npos ? file : file.substr(slash + 1);
    }
    // Lives for this one call and is shared by all layers, so a clip used in two layers is loaded
    // once.
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> loaded;
    if (const nlohmann::json* parameters = List(json, "parameters", file, ""))
    {
        for (size_t i = 0; i < parameters->size(); ++i)
        {
            const nlohmann::json& p = (*parameters)[i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            CheckKeys(p, {"name", "type", "default"}, file, where);
            AnimatorControllerParameter parameter;
            parameter.name = Text(p, "name", file, where);
            if (parameter.name.empty())
                Fail(file, where, "missing 'name'");
            // The type has no default, unlike a condition's mode or a layer's blending: leaving it
            // out ends in the "unknown type" error. The type also decides how "default" is read
            // and which default field receives it.
            std::string type = Text(p, "type", file, where);
            if (type == "float")
            {
                parameter.type = AnimatorControllerParameterType::Float;
                parameter.defaultFloat = Number(p, "default", 0.0f, file, where);
            }
            else if (type == "int")
            {
                parameter.type = AnimatorControllerParameterType::Int;
                parameter.defaultInt = Integer(p, "default", 0, file, where);
            }
            else if (type == "bool" || type == "trigger")
            {
                parameter.type =
                    type == "bool" ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger;
                parameter.defaultBool = Flag(p, "default", false, file, where);
            }
            else
                Fail(file, where, "unknown type '" + type + "'");
            controller->_parameters.push_back(std::move(parameter));
        }
    }
    const nlohmann::json* layers = List(json, "layers", file, "");
    if (layers == nullptr)
        Fail(file, "", "missing 'layers'");
    for (size_t l = 0; l < layers->size(); ++l)
    {
        const nlohmann::json& lj = (*layers)[l];
        std::string lw = "layers[" + std::to_string(l) + "]";
        CheckKeys(lj, {"name", "weight", "blending", "mask", "ikPass", "defaultState", "states", "anyStateTransitions"},
                  file, lw);
        AnimatorControllerLayer& layer = controller->AddLayer(Text(lj, "name", file, lw));
        if (layer.name.empty())
            Fail(file, lw, "missing 'name'");
        // The first layer counts fully by default and later ones start at 0, so a second layer
        // without "weight" has no weight until it is given one. Values outside 0..1 are clamped
        // rather than rejected: 1.5 becomes 1.
        layer.defaultWeight = std::clamp(Number(lj, "weight", l == 0 ? 1.0f : 0.0f, file, lw), 0.0f, 1.0f);
        std::string blending = Text(lj, "blending", file, lw);
        if (blending == "additive")
            layer.blendingMode = AnimatorLayerBlendingMode::Additive;
        else if (blending.empty() || blending == "override")
            layer.blendingMode = AnimatorLayerBlendingMode::Override;
        else
            Fail(file, lw, "unknown blending '" + blending + "'");
        // The paths are stored as written; whether such bones exist cannot be told here, as a
        // controller is not tied to an object.
        if (const nlohmann::json* mask = List(lj, "mask", file, lw))
            for (const nlohmann::json& m : *mask)
            {
                if (!m.is_string())
                    Fail(file, lw, "'mask' must list bone paths");
                layer.mask.push_back(m.get<std::string>());
            }
        layer.ikPass = Flag(lj, "ikPass", false, file, lw);
        // Held as a name until the states are read, because its index is known only once the
        // matching state turns up.
        std::string defaultState = Text(lj, "defaultState", file, lw);
        if (const nlohmann::json* states = List(lj, "states", file, lw))
        {
            for (size_t s = 0; s < states->size(); ++s)
            {
                const nlohmann::json& sj = (*states)[s];
                std::string sw = lw + ".states[" + std::to_string(s) + "]";
                CheckKeys(sj,
                          {"name", "clip", "speed", "speedParameter", "cycleOffset", "cycleOffsetParameter", "mirror",
                           "mirrorParameter", "blendTree", "transitions"},
                          file, sw);
                AnimatorState state;
                state.name = Text(sj, "name", file, sw);
                if (state.name.empty())
                    Fail(file, sw, "missing 'name'");
                // The clip is optional: a state with neither clip nor blend tree is valid and
                // stays empty.
                std::string clip = Text(sj, "clip", file, sw);
                if (!clip.empty())
                    state.clip = LoadClip(assets, clip, file, sw, loaded);
                state.speed = Number(sj, "speed", 1.0f, file, sw);
                state.speedParameter = Text(sj, "speedParameter", file, sw);
                state.cycleOffset = Number(sj, "cycleOffset", 0.0f, file, sw);
                state.cycleOffsetParameter = Text(sj, "cycleOffsetParameter", file, sw);
                state.mirror = Flag(sj, "mirror", false, file, sw);
                state.mirrorParameter = Text(sj, "mirrorParameter", file, sw);
                if (auto tree = sj.find("blendTree"); tree != sj.end())
                {
                    // The clip was read just above, so this test has to follow it; a state may
                    // have one source of motion, not two.
                    if (state.clip)
                        Fail(file, sw, "a state plays a clip or a blend tree, not both");
                    std::string tw = sw + ".blendTree";
                    CheckKeys(*tree, {"type", "parameter", "parameterY", "children"}, file, tw);
                    auto blendTree = std::make_shared<BlendTree>();
                    std::string type = Text(*tree, "type", file, tw);
                    if (type == "1D" || type.empty())
                        blendTree->type = BlendTreeType::Simple1D;
                    else if (type == "2DSimpleDirectional")
                        blendTree->type = BlendTreeType::SimpleDirectional2D;
                    else if (type == "2DFreeformCartesian")
                        blendTree->type = BlendTreeType::FreeformCartesian2D;
                    else
                        Fail(file, tw, "unknown type '" + type + "'");
                    blendTree->parameter = Text(*tree, "parameter", file, tw);
                    blendTree->parameterY = Text(*tree, "parameterY", file, tw);
                    const nlohmann::json* children = List(*tree, "children", file, tw);
                    if (children == nullptr || children->empty())
                        Fail(file, tw, "a blend tree needs children");
                    // Threshold and position are both read whatever the tree's type, so a child
                    // may carry a value that its type has no use for. Unlike a state, a child must
                    // have a clip.
                    for (size_t c = 0; c < children->size(); ++c)
                    {
                        const nlohmann::json& cj = (*children)[c];
                        std::string cw = tw + ".children[" + std::to_string(c) + "]";
                        CheckKeys(cj, {"clip", "threshold", "position", "timeScale"}, file, cw);
                        BlendTreeChild child;
                        std::string childClip = Text(cj, "clip", file, cw);
                        if (childClip.empty())
                            Fail(file, cw, "missing 'clip'");
                        child.clip = LoadClip(assets, childClip, file, cw, loaded);
                        child.threshold = Number(cj, "threshold", 0.0f, file, cw);
                        if (auto position = cj.find("position"); position != cj.end())
                        {
                            // The array and size tests come first because indexing a const JSON
                            // value that is not an array, or is too short, is not valid. The
                            // number tests keep get<float>() from throwing the JSON library's own
                            // exception in place of an error that names the child.
                            if (!position->is_array() || position->size() != 2 || !(*position)[0].is_number() ||
                                !(*position)[1].is_number())
                                Fail(file, cw, "'position' must be [x, y]");
                            child.position = Vector2((*position)[0].get<float>(), (*position)[1].get<float>());
                        }
                        child.timeScale = Number(cj, "timeScale", 1.0f, file, cw);
                        blendTree->children.push_back(std::move(child));
                    }
                    state.blendTree = std::move(blendTree);
                }
                if (const nlohmann::json* transitions = List(sj, "transitions", file, sw))
                    for (size_t t = 0; t < transitions->size(); ++t)
                        state.transitions.push_back(ParseTransition((*transitions)[t], false, file,
                                                                    sw + ".transitions[" + std::to_string(t) + "]"));
                // Must come before the push_back, while the size still equals the index this state
                // will get: with two states stored, the third gets 2. An empty defaultState
                // matches nothing, as state names cannot be empty, and leaves the layer's initial
                // index.
                if (state.name == defaultState)
                    layer.defaultState = static_cast<int>(layer.states.size());
                layer.states.push_back(std::move(state));
            }
        }
        // If no state matched, defaultState still holds its initial index, and comparing the name
        // found there exposes the mismatch. The test for an empty list has to come first, since
        // there would be no element to index.
        if (!defaultState.empty() &&
            (layer.states.empty() || layer.states[static_cast<size_t>(layer.defaultState)].name != defaultState))
            Fail(file, lw, "no default state '" + defaultState + "'");
        if (const nlohmann::json* any = List(lj, "anyStateTransitions", file, lw))
            for (size_t t = 0; t < any->size(); ++t)
                layer.anyStateTransitions.push_back(
                    ParseTransition((*any)[t], true, file, lw + ".anyStateTransitions[" + std::to_string(t) + "]"));
    }
    // Has to be last: transitions, blend trees and driving parameters hold just names until this
    // call.
    controller->Finish(file);
    return controller;
}

// Passes the asset path on as the file name, so it appears in error messages and supplies the
// controller's name when the JSON gives none.
std::shared_ptr<AnimatorController> AnimatorController::Load(AssetDatabase& assets, const std::string& assetPath)
{
    const nlohmann::json& json = assets.LoadJson(assetPath);
    return FromJson(json, assetPath, assets);
}

} // namespace Engine
