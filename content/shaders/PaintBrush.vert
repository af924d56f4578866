#include "include/Common.glsl"

// The painted surface laid out flat by its texture coordinates: each fragment is one texel of the paint
// texture, and it keeps the world position it has on the surface for the brush to measure against.
out vec3 v_WorldPosition;
out vec2 v_Uv;

void main()
{
    v_Uv = a_TexCoord0.xy;
    v_WorldPosition = ObjectToWorldPosition(a_Position).xyz;
    gl_Position = vec4(v_Uv * 2.0 - 1.0, 0.0, 1.0);
}
