#include "include/Common.glsl"

uniform vec4 _BaseColor;
uniform vec4 _TipColor;
// 1 burning fully, 0 out: the flame burns down from its tip as the progress falls.
uniform float _Progress;

in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    if (_Progress <= 0.001 || v_Uv.y > _Progress)
        discard;
    o_Color = vec4(mix(_BaseColor.rgb, _TipColor.rgb, v_Uv.y), 1.0);
}
