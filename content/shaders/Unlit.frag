#include "include/Common.glsl"

uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

void main()
{
    vec4 c = texture(_BaseMap, v_Uv) * _BaseColor * v_Color;
#ifdef _ALPHATEST_ON
    if (c.a < 0.5)
        discard;
#endif
    o_Color = c;
}
