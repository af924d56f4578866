#include "include/Common.glsl"

uniform vec4 _BrushColor;
uniform float _BrushSize;     // diameter in metres
uniform float _BrushHardness; // 0: soft all the way in, 1: a hard edge
uniform float _BrushOpacity;
uniform vec4 _BrushWorldPos;
uniform vec4 _BrushWorldPosPrev;
uniform float _GreaterThan;
uniform float _LessThan;
uniform sampler2D _PreviousMap; // the paint texture before this draw, texel for texel

in vec3 v_WorldPosition;
in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    // Only texels whose red lies in the band take paint (both bounds included).
    float previous = texelFetch(_PreviousMap, ivec2(gl_FragCoord.xy), 0).r;
    if (previous < _GreaterThan || previous > _LessThan)
        discard;

    // Distance to the stroke from the previous brush position to the current one.
    vec3 a = _BrushWorldPosPrev.xyz;
    vec3 ab = _BrushWorldPos.xyz - a;
    float len2 = dot(ab, ab);
    float t = len2 > 1e-10 ? clamp(dot(v_WorldPosition - a, ab) / len2, 0.0, 1.0) : 0.0;
    float d = length(v_WorldPosition - (a + ab * t));

    float radius = max(0.5 * _BrushSize, 1e-5);
    float inner = radius * clamp(_BrushHardness, 0.0, 0.999);
    float coverage = 1.0 - smoothstep(inner, radius, d);
    if (coverage <= 0.0)
        discard;
    o_Color = vec4(_BrushColor.rgb, _BrushColor.a * _BrushOpacity * coverage);
}
