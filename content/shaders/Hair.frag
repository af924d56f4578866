#include "include/Common.glsl"
#include "include/Shadows.glsl"

uniform vec4 _HairColor;
uniform sampler2D _Mask1;
uniform sampler2D _HairClampTex;
// Below this length the scalp shows through.
uniform float _HairCutoff;

in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_Uv;
in float v_Length;
out vec4 o_Color;

void main()
{
    float len = texture(_Mask1, v_Uv).r;
    if (len < _HairCutoff)
        discard;
    vec3 clamp_ = texture(_HairClampTex, v_Uv).rgb;
    vec3 albedo = _HairColor.rgb * clamp_ * mix(0.7, 1.0, len);
    vec3 n = normalize(v_WorldNormal);
    float lambert = max(dot(n, normalize(_MainLightDirection)), 0.0);
    if (lambert > 0.0)
        lambert *= MainLightShadow(v_WorldPosition, n);
    vec3 lit = albedo * (_AmbientColor.rgb + _MainLightColor.rgb * lambert);
    o_Color = vec4(ApplyFog(lit, v_WorldPosition), 1.0);
}
