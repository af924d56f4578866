/*
 * Turns one GLSL source into a set of compute kernels, compiled on demand and run with stored
 * values. The constructor finds the kernel names, and a kernel's position in that list is the
 * index used for its values, its programs and its dispatches. Setters only store; Dispatch fetches
 * the program for the current keywords, binds the values and starts the work. Programs are cached
 * per kernel and keyword combination, so switching a keyword back reuses the earlier program.
 */
#include "engine/render/assets/ComputeShader.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/UniformBinder.h"

#include <algorithm>
#include <sstream>

namespace Engine
{

ComputeShader::ComputeShader(std::string name, std::string source, ShaderSourceLoader loader)
    : Object(std::move(name)), _source(std::move(source)), _loader(std::move(loader))
{
    std::istringstream lines(_source);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string pragma;
        std::string kind;
        std::string kernel;
        words >> pragma >> kind >> kernel;
        if (pragma == "#pragma" && kind == "kernel" && !kernel.empty())
            _kernels.push_back(kernel);
    }
    if (_kernels.empty())
        _kernels.push_back("main");
    _kernelValues.resize(_kernels.size());
}

ComputeShader::~ComputeShader() = default;

std::shared_ptr<ComputeShader> ComputeShader::FromSource(const std::string& name, const std::string& source,
                                                         const ShaderSourceLoader& loader)
{
    return std::make_shared<ComputeShader>(name, source, loader);
}

// The -1 result can be passed on: SetBuffer, SetTexture and Dispatch log it and do nothing.
// HasKernel asks the same question without logging an error.
int ComputeShader::FindKernel(std::string_view name) const
{
    for (size_t i = 0; i < _kernels.size(); ++i)
        if (_kernels[i] == name)
            return static_cast<int>(i);
    Log::Error("[ComputeShader] '{}' has no kernel '{}'", GetName(), name);
    return -1;
}

bool ComputeShader::HasKernel(std::string_view name) const
{
    return std::find(_kernels.begin(), _kernels.end(), name) != _kernels.end();
}

// May compile the kernel, since the sizes come from the built program. On false the three outputs
// are left untouched.
bool ComputeShader::GetKernelThreadGroupSizes(int kernel, int& x, int& y, int& z)
{
    ShaderProgram* program = Program(kernel);
    if (program == nullptr)
        return false;
    x = program->GroupSizeX();
    y = program->GroupSizeY();
    z = program->GroupSizeZ();
    return true;
}

// These values are shared by all kernels, while buffers and textures set below belong to one
// kernel.
void ComputeShader::SetFloats(std::string_view name, std::vector<float> values)
{
    _values.SetFloatArray(Shader::PropertyToID(name), std::move(values));
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer)
{
    SetBuffer(kernel, Shader::PropertyToID(name), std::move(buffer));
}

void ComputeShader::SetBuffer(int kernel, int id, std::shared_ptr<GraphicsBuffer> buffer)
{
    if (kernel < 0 || kernel >= KernelCount())
    {
        Log::Error("[ComputeShader] '{}': kernel {} does not exist", GetName(), kernel);
        return;
    }
    _kernelValues[static_cast<size_t>(kernel)].SetBuffer(id, std::move(buffer));
}

void ComputeShader::SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture)
{
    SetTexture(kernel, Shader::PropertyToID(name), std::move(texture));
}

void ComputeShader::SetTexture(int kernel, int id, std::shared_ptr<Texture> texture)
{
    if (kernel < 0 || kernel >= KernelCount())
    {
        Log::Error("[ComputeShader] '{}': kernel {} does not exist", GetName(), kernel);
        return;
    }
    _kernelValues[static_cast<size_t>(kernel)].SetTexture(id, std::move(texture));
}

void ComputeShader::EnableKeyword(std::string_view keyword)
{
    // The list stays free of duplicates because the cache key is built from it: a repeated keyword
    // would give "A A " instead of "A " and compile the same variant again.
    if (!IsKeywordEnabled(keyword))
        _keywords.emplace_back(keyword);
}

void ComputeShader::DisableKeyword(std::string_view keyword)
{
    std::erase(_keywords, std::string(keyword));
}

void ComputeShader::SetKeyword(std::string_view keyword, bool enabled)
{
    if (enabled)
        EnableKeyword(keyword);
    else
        DisableKeyword(keyword);
}

bool ComputeShader::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

ShaderProgram* ComputeShader::Program(int kernel)
{
    // A missing context is not recorded as a failure, so the same kernel can still compile once a
    // context exists.
    if (kernel < 0 || kernel >= KernelCount() || !GraphicsDevice::HasContext())
        return nullptr;
    std::vector<std::string> keywords = _keywords;
    // Sorting makes the key independent of the order of enabling: B then A and A then B both give
    // "A B ". The space after each word keeps the single keyword AB apart from the pair A and B.
    std::sort(keywords.begin(), keywords.end());
    std::string key;
    for (const std::string& k : keywords)
        key += k + " ";
    auto id = std::make_pair(kernel, key);
    if (auto it = _programs.find(id); it != _programs.end())
        return it->second.get();
    // Failed variants are remembered, so a broken kernel dispatched each frame is compiled and
    // logged once, not every time.
    if (_failed.count(id) != 0)
        return nullptr;
    const std::string& name = _kernels[static_cast<size_t>(kernel)];
    std::vector<std::string> defines = keywords;
    defines.push_back("KERNEL_" + name);
    defines.push_back("SHADER_STAGE_COMPUTE");
    std::string error;
    std::string text = PreprocessGlsl(_source, defines, _loader, &error);
    // GLSL starts at main, so for a kernel named Blur the added define turns its function Blur
    // into main.
    if (name != "main")
    {
        // Rename the kernel's function to main after the defines.
        size_t afterLine = text.find("#line 1");
        text.insert(afterLine, "#define " + name + " main\n");
    }
    std::unique_ptr<ShaderProgram> program;
    if (error.empty())
        program = ShaderProgram::BuildCompute(text, error);
    if (!program)
    {
        Log::Error("[ComputeShader] '{}' kernel '{}' does not compile: {}", GetName(), name, error);
        _failed[id] = true;
        return nullptr;
    }
    // Taken before the move, which empties the unique_ptr. The cache keeps ownership; callers only
    // borrow the pointer.
    ShaderProgram* raw = program.get();
    _programs.emplace(id, std::move(program));
    return raw;
}

bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ)
{
    if (kernel < 0 || kernel >= KernelCount())
    {
        Log::Error("[ComputeShader] '{}': kernel {} does not exist", GetName(), kernel);
        return false;
    }
    // An empty dispatch such as (0, 1, 1) counts as success and compiles nothing, so callers can
    // pass computed counts. An invalid kernel is still refused first.
    if (groupsX <= 0 || groupsY <= 0 || groupsZ <= 0)
        return true;
    ShaderProgram* program = Program(kernel);
    if (program == nullptr)
        return false;
    const PropertySheet& kernelValues = _kernelValues[static_cast<size_t>(kernel)];
    RenderBackend::UseProgram(program->Handle());
    // The kernel's own value wins over a shared one with the same id; an id found in neither
    // reaches the binder as null.
    bool ok = UniformBinder::Bind(*program,
                                  [&](int id) -> const PropertyValue*
                                  {
                                      if (const PropertyValue* v = kernelValues.Find(id))
                                          return v;
                                      return _values.Find(id);
                                  });
    if (!ok)
    {
        Log::Error("[ComputeShader] '{}' kernel '{}': a buffer it uses is not set or was released", GetName(),
                   _kernels[static_cast<size_t>(kernel)]);
        return false;
    }
    RenderBackend::DispatchCompute(groupsX, groupsY, groupsZ);
    return true;
}

} // namespace Engine
