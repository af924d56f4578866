#include "include/Common.glsl"

// The banner painter's brush: it measures in texture space, so a dab lands at the hit's texture coordinate
// whatever the banner's size or place.
uniform vec4 _BrushColor;
uniform float _BrushSize;     // diameter in texture-space units
uniform float _BrushHardness; // 0: soft all the way in, 1: a hard edge
uniform float _BrushOpacity;
uniform vec4 _BrushUVPos;     // xy: this dab, zw: the previous one of the stroke
uniform sampler2D _PreviousMap;

in vec3 v_WorldPosition;
in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    vec2 a = _BrushUVPos.zw;
    vec2 ab = _BrushUVPos.xy - a;
    float len2 = dot(ab, ab);
    float t = len2 > 1e-12 ? clamp(dot(v_Uv - a, ab) / len2, 0.0, 1.0) : 0.0;
    float d = length(v_Uv - (a + ab * t));

    float radius = max(0.5 * _BrushSize, 1e-6);
    float inner = radius * clamp(_BrushHardness, 0.0, 0.999);
    float coverage = 1.0 - smoothstep(inner, radius, d);
    if (coverage <= 0.0)
        discard;
    o_Color = vec4(_BrushColor.rgb, _BrushColor.a * _BrushOpacity * coverage);
}
