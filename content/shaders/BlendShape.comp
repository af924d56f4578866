// Blend shapes: one renderer's source mesh plus the weighted deltas of its shapes, into its range (from
// vertex _DestinationOffset) of the rest store the skinning then reads. Deltas per vertex: entry starts in words 0..n, then 7-word entries (shape index,
// position delta, normal delta) from word n + 1.
#pragma kernel Morph

layout(std430, binding = 0) readonly buffer _PerVertexMorphBuffer
{
    uint _morphs[];
};
layout(std430, binding = 1) readonly buffer _Weights
{
    float _weights[];
};
layout(std430, binding = 2) readonly buffer _OriginalPositions
{
    float _sourcePositions[];
};
layout(std430, binding = 3) buffer _VertexBuffer
{
    float _positions[];
};
#ifdef MORPH_NORMALS
layout(std430, binding = 4) readonly buffer _OriginalNormals
{
    float _sourceNormals[];
};
layout(std430, binding = 5) buffer _NormalBuffer
{
    float _normals[];
};
#endif

uniform int _VertexCount;
uniform int _ShapesCount;
uniform int _DestinationOffset;

#ifdef KERNEL_Morph
layout(local_size_x = 128) in;

void Morph()
{
    int v = int(gl_GlobalInvocationID.x);
    if (v >= _VertexCount)
        return;
    vec3 p = vec3(_sourcePositions[v * 3], _sourcePositions[v * 3 + 1], _sourcePositions[v * 3 + 2]);
#ifdef MORPH_NORMALS
    vec3 n = vec3(_sourceNormals[v * 3], _sourceNormals[v * 3 + 1], _sourceNormals[v * 3 + 2]);
#endif
    uint base = uint(_VertexCount) + 1u;
    for (uint e = _morphs[v]; e < _morphs[v + 1]; ++e)
    {
        uint at = base + e * 7u;
        int shape = int(_morphs[at]);
        if (shape >= _ShapesCount)
            continue;
        float w = _weights[shape];
        if (w == 0.0)
            continue;
        p += w * vec3(uintBitsToFloat(_morphs[at + 1u]), uintBitsToFloat(_morphs[at + 2u]),
                      uintBitsToFloat(_morphs[at + 3u]));
#ifdef MORPH_NORMALS
        n += w * vec3(uintBitsToFloat(_morphs[at + 4u]), uintBitsToFloat(_morphs[at + 5u]),
                      uintBitsToFloat(_morphs[at + 6u]));
#endif
    }
    int o = (_DestinationOffset + v) * 3;
    _positions[o] = p.x;
    _positions[o + 1] = p.y;
    _positions[o + 2] = p.z;
#ifdef MORPH_NORMALS
    _normals[o] = n.x;
    _normals[o + 1] = n.y;
    _normals[o + 2] = n.z;
#endif
}
#endif
