// Per-instance data of an instanced draw group's draw (the DRAW_GROUP_ON variant, included by
// Common.glsl in vertex shaders). The renderer binds:
//   _DrawGroupInstanceData    the batch's buffer, read as 32-bit words;
//   _DrawGroupVisibleInstances the pass's visible instance indices: the draw's instance gl_InstanceID
//                             is the batch instance _DrawGroupVisible[_DrawGroupVisibleOffset + gl_InstanceID];
//   <name>_Address            for each property of the batch's metadata, a uint: its byte address in the
//                             batch's buffer (the batch's offset added), with the high bit (0x80000000)
//                             set when every instance has its own value, 48 bytes after the last one's.
// A shader reads property "_Foo" by declaring `uniform uint _Foo_Address;` and calling, for example,
// DrawGroupLoadFloat4(_Foo_Address). Matrices are packed 3 x 4: 12 floats, c0.xyz c1.xyz c2.xyz c3.xyz.

layout(std430, binding = 6) readonly buffer _DrawGroupInstanceData
{
    uint _DrawGroupData[];
};
layout(std430, binding = 7) readonly buffer _DrawGroupVisibleInstances
{
    uint _DrawGroupVisible[];
};
uniform uint _DrawGroupVisibleOffset;
uniform uint _ObjectToWorld_Address;
uniform uint _WorldToObject_Address;

#define DRAW_GROUP_PER_INSTANCE 0x80000000u
#define DRAW_GROUP_INSTANCE_STRIDE 48u

// The batch instance the vertex belongs to.
uint DrawGroupInstanceIndex()
{
    return _DrawGroupVisible[_DrawGroupVisibleOffset + uint(gl_InstanceID)];
}

// The word index of a property's value for this vertex's instance.
uint DrawGroupWord(uint address)
{
    uint bytes = address & ~DRAW_GROUP_PER_INSTANCE;
    if ((address & DRAW_GROUP_PER_INSTANCE) != 0u)
        bytes += DrawGroupInstanceIndex() * DRAW_GROUP_INSTANCE_STRIDE;
    return bytes >> 2;
}

float DrawGroupLoadFloat(uint address)
{
    return uintBitsToFloat(_DrawGroupData[DrawGroupWord(address)]);
}

uint DrawGroupLoadUint(uint address)
{
    return _DrawGroupData[DrawGroupWord(address)];
}

vec4 DrawGroupLoadFloat4(uint address)
{
    uint w = DrawGroupWord(address);
    return uintBitsToFloat(uvec4(_DrawGroupData[w], _DrawGroupData[w + 1u], _DrawGroupData[w + 2u], _DrawGroupData[w + 3u]));
}

mat4 DrawGroupLoadMatrix(uint address)
{
    uint w = DrawGroupWord(address);
    vec3 c[4];
    for (int i = 0; i < 4; ++i)
    {
        uint k = w + uint(i) * 3u;
        c[i] = uintBitsToFloat(uvec3(_DrawGroupData[k], _DrawGroupData[k + 1u], _DrawGroupData[k + 2u]));
    }
    return mat4(vec4(c[0], 0.0), vec4(c[1], 0.0), vec4(c[2], 0.0), vec4(c[3], 1.0));
}

mat4 DrawGroupObjectToWorld()
{
    return DrawGroupLoadMatrix(_ObjectToWorld_Address);
}

mat4 DrawGroupWorldToObject()
{
    return DrawGroupLoadMatrix(_WorldToObject_Address);
}
