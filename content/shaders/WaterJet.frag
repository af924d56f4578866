#include "include/Common.glsl"

uniform vec4 _BaseColor;
// How open the jet is (0 shows nothing) and where along it the water strikes, as a fraction of its length.
uniform float _Amount;
uniform float _HitDistance;

in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    if (_Amount <= 0.0 || v_Uv.y > _HitDistance)
        discard;
    // Lighter toward the end, where the water breaks up.
    o_Color = vec4(mix(_BaseColor.rgb, vec3(1.0), 0.35 * v_Uv.y), 1.0);
}
