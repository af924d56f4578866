#include "include/Common.glsl"

// Grows the mesh along its smooth normals so corners move together: texture channel 0 of a merged
// outline mesh, or channel 4 of a renderer's own (skinned) mesh copy with USE_UV4.
uniform float _OutlineWidth;

void main()
{
#ifdef USE_UV4
    vec3 smoothNormal = a_TexCoord4.xyz;
#else
    vec3 smoothNormal = a_TexCoord0.xyz;
#endif
    if (dot(smoothNormal, smoothNormal) < 1e-8)
        smoothNormal = a_Normal;
    vec4 world = ObjectToWorldPosition(a_Position);
    vec3 worldNormal = ObjectToWorldNormal(smoothNormal);
    float width = _OutlineWidth * 0.03;
#ifdef USE_DISTANCE_CORRECTION
    // About the same width on screen near and far.
    width *= max(1.0, length(world.xyz - _WorldSpaceCameraPos) * 0.1);
#endif
    gl_Position = _MatrixVP * vec4(world.xyz + worldNormal * width, 1.0);
}
