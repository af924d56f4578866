#pragma once
// Marks a clamp object: the mask its clamp lays over the hair (white keeps the hair as it is).

#include "engine/core/Behaviour.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>

namespace Engine
{
class Texture2D;
}

class HairClampWearing final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    // The mask, loaded on first use; null when the texture is missing.
    std::shared_ptr<Engine::Texture2D> Texture();

private:
    std::string _texturePath;
    std::shared_ptr<Engine::Texture2D> _texture;
};
