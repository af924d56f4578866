/*
 * Packs a mesh's blend shapes into a sparse list of deltas per vertex and records the compute
 * dispatch that applies them with the current weights. BuildBlendShapesBuffer makes the deltas
 * from the mesh alone, and each morpher pairs such a buffer with a weights buffer of its own.
 * SetWeight and Invalidate only raise a dirty flag, which ScheduleMorphing consumes, so several
 * weight changes before one call cost a single dispatch.
 */
#include "Plugins/Flexmesh/Core/FlexmeshMorpher.h"

#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/pipeline/CommandBuffer.h"

#include <bit>
#include <cstdint>
#include <span>

namespace VLM::Flexmesh
{

namespace
{

struct FlexmeshMorphIds
{
    int VertexCount = Engine::Shader::PropertyToID("_VertexCount");
    int ShapesCount = Engine::Shader::PropertyToID("_ShapesCount");
    int DestinationOffset = Engine::Shader::PropertyToID("_DestinationOffset");
    int Deltas = Engine::Shader::PropertyToID("_PerVertexMorphBuffer");
    int Weights = Engine::Shader::PropertyToID("_Weights");
    int SourcePositions = Engine::Shader::PropertyToID("_OriginalPositions");
    int SourceNormals = Engine::Shader::PropertyToID("_OriginalNormals");
    int Positions = Engine::Shader::PropertyToID("_VertexBuffer");
    int Normals = Engine::Shader::PropertyToID("_NormalBuffer");
};

// The local static defers the name look-ups to the first recorded morph, so they don't depend on
// the initialization order of globals.
const FlexmeshMorphIds& MorphIds()
{
    static const FlexmeshMorphIds ids;
    return ids;
}

} // namespace

// Example: with 3 vertices and one shape that moves only vertex 1, the start words are 0, 0, 1, 1
// and one 7-word entry follows, 11 words in all. Vertex v owns the entries from words[v] up to,
// not including, words[v + 1]; entry e begins at word n + 1 + 7 * e.
std::shared_ptr<Engine::GraphicsBuffer> FlexmeshMorpher::BuildBlendShapesBuffer(const Engine::Mesh& mesh)
{
    const int n = mesh.VertexCount();
    std::vector<uint32_t> words(static_cast<size_t>(n) + 1, 0u);
    // Without one normal per vertex the normal deltas stay zero, but their three words are still
    // written, so the entry size never varies.
    const bool hasNormals = static_cast<int>(mesh.GetNormals().size()) == n;
    uint32_t entries = 0;
    for (int v = 0; v < n; ++v)
    {
        words[static_cast<size_t>(v)] = entries;
        for (int s = 0; s < mesh.BlendShapeCount(); ++s)
        {
            const auto& frames = mesh.GetBlendShape(s).Frames;
            if (frames.empty())
                continue;
            const Engine::BlendShapeFrame& frame = frames.back();
            // A last frame at weight 50 has its deltas doubled, so that a weight of 1 on the GPU
            // means the full shape. A frame weight of 0 can't be divided by, and its deltas are
            // taken as they are.
            const float scale = frame.Weight != 0.0f ? 100.0f / frame.Weight : 1.0f;
            Engine::Vector3 dp = frame.DeltaVertices[static_cast<size_t>(v)] * scale;
            Engine::Vector3 dn(0.0f);
            if (hasNormals && !frame.DeltaNormals.empty())
                dn = frame.DeltaNormals[static_cast<size_t>(v)] * scale;
            // Shapes that leave this vertex alone get no entry, which is why each entry has to
            // name its shape.
            if (dp == Engine::Vector3(0.0f) && dn == Engine::Vector3(0.0f))
                continue;
            words.push_back(static_cast<uint32_t>(s));
            // The floats keep their bit patterns, so indices and deltas share one buffer of 4-byte
            // words; a reader must reinterpret the bits, not convert the number.
            for (float f : {dp.x, dp.y, dp.z, dn.x, dn.y, dn.z})
                words.push_back(std::bit_cast<uint32_t>(f));
            ++entries;
        }
    }
    // Closing start word: the last vertex finds its end the same way as the others.
    words[static_cast<size_t>(n)] = entries;
    auto buffer = std::make_shared<Engine::GraphicsBuffer>(
        Engine::GraphicsBufferTarget::Structured, static_cast<int>(words.size()), 4, mesh.GetName() + " blend shapes");
    buffer->SetData(words);
    return buffer;
}

FlexmeshMorpher::FlexmeshMorpher(std::shared_ptr<Engine::Mesh> source,
                                 std::shared_ptr<Engine::GraphicsBuffer> blendShapesBuffer)
    : _source(std::move(source)), _blendShapesBuffer(std::move(blendShapesBuffer))
{
    _vertexCount = _source->VertexCount();
    for (int s = 0; s < _source->BlendShapeCount(); ++s)
        _blendShapes.push_back({_source->GetBlendShapeName(s), 0.0f});
    _weights.assign(_blendShapes.size(), 0.0f);
    // A mesh without shapes still gets one element, so a buffer of size zero is never requested.
    _weightsBuffer = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured,
                                                              static_cast<int>(std::max<size_t>(1, _weights.size())), 4,
                                                              _source->GetName() + " blend weights");
}

FlexmeshMorpher::~FlexmeshMorpher()
{
    Release();
}

void FlexmeshMorpher::Release()
{
    if (_weightsBuffer)
        _weightsBuffer->Release();
    // Dropping the pointer makes a second Release harmless and makes ScheduleMorphing return false
    // from here on.
    _weightsBuffer.reset();
}

void FlexmeshMorpher::SetWeight(int index, float weight)
{
    if (index < 0 || index >= static_cast<int>(_blendShapes.size()))
        return;
    _blendShapes[static_cast<size_t>(index)].weight = weight;
    // Not clamped: 50 becomes 0.5 and 150 becomes 1.5. The flag below is raised even when the
    // value is the same as before.
    _weights[static_cast<size_t>(index)] = weight / 100.0f;
    _isDirty = true;
}

void FlexmeshMorpher::Invalidate()
{
    // With all weights at zero the flag stays as it was, neither raised nor cleared, so a weight
    // just set back to zero still gets its morph.
    for (float w : _weights)
        if (w != 0.0f)
            _isDirty = true;
}

bool FlexmeshMorpher::ScheduleMorphing(Engine::CommandBuffer& buffer,
                                       const std::shared_ptr<Engine::ComputeShader>& program,
                                       const std::shared_ptr<Engine::GraphicsBuffer>& restPositions,
                                       const std::shared_ptr<Engine::GraphicsBuffer>& restNormals,
                                       int destinationOffset)
{
    // The early returns come before the flag is cleared, so a change that can't be recorded yet is
    // tried again on the next call.
    if (!_isDirty || !_weightsBuffer || !program || !restPositions)
        return false;
    auto sourcePositions = _source->GetVertexBuffer(Engine::VertexAttribute::Position);
    if (!sourcePositions)
        return false;
    _isDirty = false;
    const FlexmeshMorphIds& ids = MorphIds();
    // Written directly, not through the command buffer. As each morpher has its own weights
    // buffer, morphs recorded one after another don't overwrite each other's weights.
    _weightsBuffer->SetData(_weights);
    buffer.SetComputeIntParam(program, ids.VertexCount, _vertexCount);
    buffer.SetComputeIntParam(program, ids.ShapesCount, static_cast<int>(_weights.size()));
    buffer.SetComputeIntParam(program, ids.DestinationOffset, destinationOffset);
    buffer.SetComputeBufferParam(program, 0, ids.Deltas, _blendShapesBuffer);
    buffer.SetComputeBufferParam(program, 0, ids.Weights, _weightsBuffer);
    buffer.SetComputeBufferParam(program, 0, ids.SourcePositions, sourcePositions);
    buffer.SetComputeBufferParam(program, 0, ids.Positions, restPositions);
    auto sourceNormals = _source->GetVertexBuffer(Engine::VertexAttribute::Normal);
    // The keyword is set on both paths because the program is passed in and may be shared: a morph
    // without normals would otherwise inherit the state left by the one before.
    if (needToMorphNormals && sourceNormals && restNormals)
    {
        buffer.SetComputeBufferParam(program, 0, ids.SourceNormals, sourceNormals);
        buffer.SetComputeBufferParam(program, 0, ids.Normals, restNormals);
        buffer.EnableComputeKeyword(program, "MORPH_NORMALS");
    }
    else
        buffer.DisableComputeKeyword(program, "MORPH_NORMALS");
    // Rounds up so that a partly filled last group of 128 is dispatched too: 300 vertices give 427
    // / 128 = 3 groups, and 128 give exactly 1.
    buffer.DispatchCompute(program, 0, (_vertexCount + 127) / 128, 1, 1);
    return true;
}

} // namespace VLM::Flexmesh
