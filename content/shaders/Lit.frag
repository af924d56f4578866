#include "include/Common.glsl"
#include "include/Shadows.glsl"

uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _EmissionColor;
// A screen lit from inside while something points at it; 0 everywhere else.
uniform float _GlowWeight;
// An actor's skin paint (bruises and the like), white where nothing is painted. Red and blue tint the
// skin; green is left whole by the painters, and the tint's green follows the darker of the two.
uniform sampler2D _SkinPaintMap;

in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

#ifdef BATCHER_DRAW_INSTANCED
// One light-probe sample per merged element, packed for a direct evaluation (SHData on the CPU side).
struct BatchedInstanceSH
{
    vec4 SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC;
};
layout(std430, binding = 0) readonly buffer _BatchedInstancesData
{
    BatchedInstanceSH _BatchedInstances[];
};
flat in int v_BatchedInstance;

vec3 BatchedInstanceLight(vec3 n)
{
    BatchedInstanceSH sh = _BatchedInstances[v_BatchedInstance];
    vec4 linear = vec4(n, 1.0);
    vec4 quadratic = n.xyzz * n.yzzx;
    float last = n.x * n.x - n.y * n.y;
    return max(vec3(dot(sh.SHAr, linear), dot(sh.SHAg, linear), dot(sh.SHAb, linear)) +
                   vec3(dot(sh.SHBr, quadratic), dot(sh.SHBg, quadratic), dot(sh.SHBb, quadratic)) +
                   sh.SHC.rgb * last,
               vec3(0.0));
}
#endif

void main()
{
    vec4 albedo = texture(_BaseMap, v_Uv) * _BaseColor * v_Color;
    vec4 paint = texture(_SkinPaintMap, v_Uv);
    albedo.rgb *= vec3(paint.r, min(paint.r, paint.b), paint.b);
    vec3 n = normalize(v_WorldNormal);
    float lambert = max(dot(n, normalize(_MainLightDirection)), 0.0);
    if (lambert > 0.0)
        lambert *= MainLightShadow(v_WorldPosition, n);
#ifdef BATCHER_DRAW_INSTANCED
    // The element's own probe sample takes the place of the flat ambient.
    vec3 ambient = BatchedInstanceLight(n);
#else
    vec3 ambient = _AmbientColor.rgb;
#endif
    vec3 lit = albedo.rgb * (ambient + _MainLightColor.rgb * lambert);
#ifdef _EMISSION
    lit += _EmissionColor.rgb;
#endif
    lit += albedo.rgb * _GlowWeight;
    o_Color = vec4(ApplyFog(lit, v_WorldPosition), albedo.a);
}
