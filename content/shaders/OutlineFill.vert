#include "include/Common.glsl"

// Grows the mesh along its smooth normals (texture channel 0) so corners move together.
uniform float _OutlineWidth;

void main()
{
    vec3 smoothNormal = a_TexCoord0.xyz;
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
