#pragma once
// One linked GL program (a pass of a Shader in one keyword variant, or a compute kernel) and what
// it reads: its uniforms by property id, texture units of its samplers and the bindings of its
// storage blocks. Owned by its Shader or ComputeShader; main thread with the context current.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class ShaderProgram
{
public:
    struct Uniform
    {
        int PropertyId = -1;
        int Location = -1;
        uint32_t GlType = 0;
        int ArraySize = 1;
        int TextureUnit = -1; // samplers and images: the unit (images: the layout binding)
        bool IsImage = false;
    };
    struct StorageBlock
    {
        int PropertyId = -1;
        int Binding = 0;
    };

    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; null with `error` holding the compiler log when that fails.
    static std::unique_ptr<ShaderProgram> Build(const std::string& vertexSource, const std::string& fragmentSource,
                                                std::string& error);
    static std::unique_ptr<ShaderProgram> BuildCompute(const std::string& source, std::string& error);

    uint32_t Handle() const { return _handle; }
    const std::vector<Uniform>& Uniforms() const { return _uniforms; }
    const std::vector<StorageBlock>& StorageBlocks() const { return _blocks; }
    const Uniform* FindUniform(int propertyId) const;
    // The per-object matrices the renderer sends with every draw; null when the program has none.
    const Uniform* ObjectToWorld() const { return _objectToWorld < 0 ? nullptr : &_uniforms[_objectToWorld]; }
    const Uniform* WorldToObject() const { return _worldToObject < 0 ? nullptr : &_uniforms[_worldToObject]; }
    // The per-draw switch of lit shaders that sample the main light's shadow map.
    const Uniform* ReceiveShadows() const { return _receiveShadows < 0 ? nullptr : &_uniforms[_receiveShadows]; }
    const StorageBlock* FindStorageBlock(int propertyId) const;
    // Work-group size of a compute program (1, 1, 1 for others).
    int GroupSizeX() const { return _groupSize[0]; }
    int GroupSizeY() const { return _groupSize[1]; }
    int GroupSizeZ() const { return _groupSize[2]; }

private:
    ShaderProgram() = default;
    void Reflect();

    uint32_t _handle = 0;
    uint64_t _generation = 0;
    std::vector<Uniform> _uniforms;
    int _objectToWorld = -1; // index in _uniforms
    int _worldToObject = -1;
    int _receiveShadows = -1;
    std::vector<StorageBlock> _blocks;
    int _groupSize[3] = {1, 1, 1};
};

} // namespace Engine
