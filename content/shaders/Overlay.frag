#include "include/Common.glsl"

// Screen overlays (vignette, damage flash): one tint whose alpha is the overlay's strength.
uniform vec4 _Color;
uniform sampler2D _BaseMap;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

void main()
{
    o_Color = texture(_BaseMap, v_Uv) * _Color;
}
