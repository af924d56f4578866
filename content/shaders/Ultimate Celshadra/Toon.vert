#include "include/Common.glsl"

uniform vec4 _BaseMap_ST;
#ifdef INSTANCING_ON
uniform vec4 _InstanceColor[INSTANCE_ARRAY_SIZE];
#endif

out vec3 v_WorldPosition;
out vec3 v_WorldNormal;
out vec2 v_Uv;
out vec4 v_Color;
#ifdef BATCHER_DRAW_INSTANCED
// Merged by an illuminated batch group: the vertex's element, whose probe sample the fragment reads.
flat out int v_BatchedInstance;
#endif

void main()
{
#if defined(DRAWN_BY_FLEXMESH)
    // Skinned on the GPU into world space; the draw group's identity matrices are not read per vertex.
    vec4 world = vec4(a_Position, 1.0);
    v_WorldNormal = normalize(a_Normal);
#else
    vec4 world = ObjectToWorldPosition(a_Position);
    v_WorldNormal = ObjectToWorldNormal(a_Normal);
#endif
    v_WorldPosition = world.xyz;
    v_Uv = a_TexCoord0.xy * _BaseMap_ST.xy + _BaseMap_ST.zw;
    v_Color = a_Color;
#ifdef INSTANCING_ON
    v_Color *= _InstanceColor[gl_InstanceID];
#endif
#ifdef BATCHER_DRAW_INSTANCED
    v_BatchedInstance = int(a_TexCoord4.x + 0.5);
#endif
    gl_Position = _MatrixVP * world;
}
