#pragma once
// One animator layer as the templates record it (name, index, states), with the weight the animator
// module applies now and the weight it eases toward. A plain value owned by the module.

#include "Actors/Modules/Animator/AnimatorStateTemp.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Velmora::Actors
{

class AnimatorLayerTemp
{
public:
    AnimatorLayerTemp() = default;
    AnimatorLayerTemp(std::string name, int id) : _name(std::move(name)), _id(id) {}

    const std::string& Name() const { return _name; }
    int ID() const { return _id; }
    std::vector<AnimatorStateTemp>& States() { return _states; }
    std::unordered_map<int, AnimatorStateTemp*>& StatesDictionary() { return _statesDictionary; }
    float WeightLerp() const { return _weightLerp; }
    void SetWeightLerp(float weight) { _weightLerp = weight; }
    float WeightTarget() const { return _weightTarget; }
    void SetWeightTarget(float weight) { _weightTarget = weight; }

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_name", _name);
        archive.Field("_id", _id);
        archive.Field("_states", _states);
    }

private:
    std::string _name;
    int _id = 0;
    std::vector<AnimatorStateTemp> _states;
    std::unordered_map<int, AnimatorStateTemp*> _statesDictionary;
    float _weightLerp = 0.0f;
    float _weightTarget = 0.0f;
};

} // namespace Velmora::Actors
