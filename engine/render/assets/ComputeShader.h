#pragma once
// A compute program in GLSL ES 3.20 (content/shaders/NAME.comp) with one or more kernels named
// by `#pragma kernel Name` lines: each kernel is compiled with `#define KERNEL_Name` and with its
// function renamed to main. Parameters: values shared by all kernels (SetInt, SetFloat, ...),
// buffers and textures per kernel, and local keywords selecting variants. Dispatch runs at once
// on the current context (command buffers call it in their order). Main thread only.

#include "engine/core/Object.h"
#include "engine/render/assets/PropertySheet.h"
#include "engine/render/assets/Shader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class ShaderProgram;
class GraphicsBuffer;
class Texture;

class ComputeShader : public Object
{
public:
    ComputeShader(std::string name, std::string source, ShaderSourceLoader loader);
    ~ComputeShader() override;

    static std::shared_ptr<ComputeShader> FromSource(const std::string& name, const std::string& source,
                                                     const ShaderSourceLoader& loader = {});

    // -1 (logged) when there is no such kernel.
    int FindKernel(std::string_view name) const;
    bool HasKernel(std::string_view name) const;
    int KernelCount() const { return static_cast<int>(_kernels.size()); }
    // Work-group size from the kernel's layout; false when it does not compile.
    bool GetKernelThreadGroupSizes(int kernel, int& x, int& y, int& z);

    void SetInt(std::string_view name, int value) { _values.SetInt(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value) { _values.SetInt(id, value); }
    void SetFloat(std::string_view name, float value) { _values.SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { _values.SetFloat(id, value); }
    void SetVector(std::string_view name, const Vector4& value)
    {
        _values.SetVector(Shader::PropertyToID(name), value);
    }
    void SetVector(int id, const Vector4& value) { _values.SetVector(id, value); }
    void SetMatrix(std::string_view name, const Matrix4x4& value)
    {
        _values.SetMatrix(Shader::PropertyToID(name), value);
    }
    void SetFloats(std::string_view name, std::vector<float> values);
    void SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);
    void SetBuffer(int kernel, int id, std::shared_ptr<GraphicsBuffer> buffer);
    void SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int kernel, int id, std::shared_ptr<Texture> texture);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Runs `x * y * z` work groups; false (logged) when the kernel is bad, does not compile, or a
    // buffer it reads is missing or released.
    bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

private:
    ShaderProgram* Program(int kernel);

    std::string _source;
    ShaderSourceLoader _loader;
    std::vector<std::string> _kernels;
    std::vector<PropertySheet> _kernelValues;
    PropertySheet _values;
    std::vector<std::string> _keywords;
    std::map<std::pair<int, std::string>, std::unique_ptr<ShaderProgram>> _programs;
    std::map<std::pair<int, std::string>, bool> _failed;
};

} // namespace Engine
