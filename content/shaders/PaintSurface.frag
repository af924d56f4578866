#include "include/Common.glsl"
#include "include/Shadows.glsl"

// A lit surface that shows its paint: the paint texture's red mixes the paint colour over the base.
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _PaintColor;
uniform sampler2D _Mask1;

in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

void main()
{
    vec4 base = texture(_BaseMap, v_Uv) * _BaseColor * v_Color;
    float paint = texture(_Mask1, v_Uv).r;
    vec3 albedo = mix(base.rgb, _PaintColor.rgb, paint);
    vec3 n = normalize(v_WorldNormal);
    float lambert = max(dot(n, normalize(_MainLightDirection)), 0.0);
    if (lambert > 0.0)
        lambert *= MainLightShadow(v_WorldPosition, n);
    vec3 lit = albedo * (_AmbientColor.rgb + _MainLightColor.rgb * lambert);
    o_Color = vec4(ApplyFog(lit, v_WorldPosition), base.a);
}
