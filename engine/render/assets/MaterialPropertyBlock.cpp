/*
 * Resolves a property name to its id through Shader::PropertyToID and forwards to the overload
 * taking an id, so both spellings write the same entry.
 */
#include "engine/render/assets/MaterialPropertyBlock.h"

#include "engine/render/assets/Shader.h"

namespace Engine
{

void MaterialPropertyBlock::SetFloat(std::string_view name, float value)
{
    SetFloat(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value)
{
    SetColor(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value)
{
    SetVector(Shader::PropertyToID(name), value);
}

} // namespace Engine
