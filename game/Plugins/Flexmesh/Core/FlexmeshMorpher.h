#pragma once
// Blend shapes of one GPU-skinned renderer: its weights (0..100 per shape, as the skinned renderer takes
// them). The morph program writes the source mesh with the weighted deltas added into the renderer's
// range of the store's rest shape, which the skinning program then reads. A morph is dispatched only
// in a frame after a weight changed; its result stays in the buffers until the next change. The
// per-mesh delta buffer (BuildBlendShapesBuffer) holds, for vertex v, entry starts in words 0..n and,
// from word n + 1, entries of 7 words: shape index, position delta xyz, normal delta xyz (the shape's
// last frame, scaled to weight 100). Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class CommandBuffer;
class ComputeShader;
class GraphicsBuffer;
class Mesh;
} // namespace Engine

namespace VLM::Flexmesh
{

struct BlendShapeData
{
    std::string name;
    float weight = 0.0f;
};

class FlexmeshMorpher
{
public:
    FlexmeshMorpher(std::shared_ptr<Engine::Mesh> source, std::shared_ptr<Engine::GraphicsBuffer> blendShapesBuffer);
    ~FlexmeshMorpher();
    FlexmeshMorpher(const FlexmeshMorpher&) = delete;
    FlexmeshMorpher& operator=(const FlexmeshMorpher&) = delete;

    static std::shared_ptr<Engine::GraphicsBuffer> BuildBlendShapesBuffer(const Engine::Mesh& mesh);

    // Out-of-range indices do nothing.
    void SetWeight(int index, float weight);
    // Records the morph into the rest buffers from vertex `destinationOffset` on, when a weight changed since
    // the last one; false (nothing recorded) otherwise.
    bool ScheduleMorphing(Engine::CommandBuffer& buffer, const std::shared_ptr<Engine::ComputeShader>& program,
                          const std::shared_ptr<Engine::GraphicsBuffer>& restPositions,
                          const std::shared_ptr<Engine::GraphicsBuffer>& restNormals, int destinationOffset);
    // The rest buffers were written afresh: morphs again when a shape is in use.
    void Invalidate();

    const std::vector<BlendShapeData>& BlendShapes() const { return _blendShapes; }
    // weight / 100, as the GPU reads them.
    const std::vector<float>& Weights() const { return _weights; }
    bool IsDirty() const { return _isDirty; }
    const std::shared_ptr<Engine::GraphicsBuffer>& WeightsBuffer() const { return _weightsBuffer; }
    // Frees the GPU buffer of this renderer (not the shared delta buffer).
    void Release();

    bool needToMorphNormals = true;

private:
    std::shared_ptr<Engine::Mesh> _source;
    std::shared_ptr<Engine::GraphicsBuffer> _blendShapesBuffer;
    std::shared_ptr<Engine::GraphicsBuffer> _weightsBuffer;
    std::vector<BlendShapeData> _blendShapes;
    std::vector<float> _weights;
    int _vertexCount = 0;
    bool _isDirty = false;
};

} // namespace VLM::Flexmesh
