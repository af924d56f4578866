// GPU skinning: every vertex of the shared store blended by the dual quaternions of up to four bone
// store slots and written in world space, from the rest store laid out the same way.
#pragma kernel Skin

struct SkinWeight
{
    ivec4 indices;
    vec4 weights;
};

// Two vec4 per bone slot: the rotation, then the dual (translation) part.
layout(std430, binding = 0) readonly buffer _FlexmeshBonesDQBuffer
{
    vec4 _bones[];
};
layout(std430, binding = 1) readonly buffer _OriginalSkinningBuffer
{
    SkinWeight _skin[];
};
layout(std430, binding = 2) readonly buffer _OriginalPositions
{
    float _sourcePositions[];
};
layout(std430, binding = 3) buffer _VertexBuffer
{
    float _positions[];
};
layout(std430, binding = 4) readonly buffer _OriginalNormals
{
    float _sourceNormals[];
};
layout(std430, binding = 5) buffer _NormalBuffer
{
    float _normals[];
};
#ifdef SKIN_DIRECTIONS
// Texture channel 4: the outline's smooth normals (xyz), turned like the normals.
layout(std430, binding = 6) readonly buffer _OriginalDirections
{
    vec4 _sourceDirections[];
};
layout(std430, binding = 7) buffer _DirectionBuffer
{
    vec4 _directions[];
};
#endif

uniform int _VertexCount;
// Bone store slots in use: a weight naming another slot counts for nothing.
uniform int _BonesCount;

#ifdef KERNEL_Skin
layout(local_size_x = 128) in;

vec3 RotateByQuaternion(vec4 q, vec3 v)
{
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}

void Skin()
{
    int v = int(gl_GlobalInvocationID.x);
    if (v >= _VertexCount)
        return;
    SkinWeight skin = _skin[v];
    vec4 real = vec4(0.0);
    vec4 dual = vec4(0.0);
    vec4 first = vec4(0.0);
    bool haveFirst = false;
    for (int k = 0; k < 4; ++k)
    {
        int bone = skin.indices[k];
        float w = skin.weights[k];
        if (w <= 0.0 || bone < 0 || bone >= _BonesCount)
            continue;
        int slot = bone * 2;
        vec4 r = _bones[slot];
        vec4 d = _bones[slot + 1];
        if (!haveFirst)
        {
            first = r;
            haveFirst = true;
        }
        // The same rotation has two quaternions; blend all in the first one's hemisphere.
        if (dot(first, r) < 0.0)
            w = -w;
        real += w * r;
        dual += w * d;
    }
    vec3 p = vec3(_sourcePositions[v * 3], _sourcePositions[v * 3 + 1], _sourcePositions[v * 3 + 2]);
    int o = v * 3;
    float len = length(real);
    if (len < 1e-6)
    {
        _positions[o] = p.x;
        _positions[o + 1] = p.y;
        _positions[o + 2] = p.z;
        return;
    }
    real /= len;
    dual /= len;
    vec3 translation = 2.0 * (real.w * dual.xyz - dual.w * real.xyz + cross(real.xyz, dual.xyz));
    vec3 world = RotateByQuaternion(real, p) + translation;
    _positions[o] = world.x;
    _positions[o + 1] = world.y;
    _positions[o + 2] = world.z;
    vec3 n = vec3(_sourceNormals[v * 3], _sourceNormals[v * 3 + 1], _sourceNormals[v * 3 + 2]);
    vec3 worldNormal = RotateByQuaternion(real, n);
    float nl = length(worldNormal);
    if (nl > 0.0)
        worldNormal /= nl;
    _normals[o] = worldNormal.x;
    _normals[o + 1] = worldNormal.y;
    _normals[o + 2] = worldNormal.z;
#ifdef SKIN_DIRECTIONS
    vec4 d = _sourceDirections[v];
    vec3 turned = RotateByQuaternion(real, d.xyz);
    float dl = length(turned);
    _directions[v] = vec4(dl > 0.0 ? turned / dl : turned, d.w);
#endif
}
#endif
