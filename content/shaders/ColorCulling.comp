// Colour-ID culling: which occludee slots are left on the culling surface.
#pragma kernel CountColors

layout(std430, binding = 0) buffer _VisibilityBuffer
{
    int _visibility[];
};

#ifdef KERNEL_CountColors
layout(local_size_x = 8, local_size_y = 8) in;
uniform highp sampler2D _ColorTexture;
uniform int _Offset;
uniform float _TextureSize;

// Every other pixel in both directions, shifted by _Offset between runs.
void CountColors()
{
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy) * 2 + ivec2(_Offset);
    int size = int(_TextureSize);
    if (pixel.x >= size || pixel.y >= size)
        return;
    ivec2 bytes = ivec2(texelFetch(_ColorTexture, pixel, 0).rg * 255.0 + 0.5);
    // 0 is the background and the occluders; slot s is drawn as s + 1, red the low byte and green the high.
    int id = bytes.x + bytes.y * 256;
    if (id == 0)
        return;
    int slot = id - 1;
    if (slot < _visibility.length())
        _visibility[slot] = 1;
}
#endif
