#pragma once
// One animator state as the actor's templates record it: its name, the hash of its full path ("layer.state")
// and its length in seconds. A plain value.

#include "engine/serialization/Archive.h"

#include <string>

class AnimatorStateTemp
{
public:
    AnimatorStateTemp() = default;
    AnimatorStateTemp(std::string name, float duration, int hash)
        : _name(std::move(name)), _hash(hash), _duration(duration)
    {
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    int Hash() const { return _hash; }

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_name", _name);
        archive.Field("_hash", _hash);
        archive.Field("_duration", _duration);
    }

private:
    std::string _name;
    int _hash = 0;
    float _duration = 0.0f;
};
