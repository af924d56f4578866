#include "include/Common.glsl"

uniform vec4 _BaseMap_ST;
#ifdef INSTANCING_ON
uniform vec4 _InstanceColor[INSTANCE_ARRAY_SIZE];
#endif

out vec3 v_WorldPosition;
out vec3 v_WorldNormal;
out vec2 v_Uv;
out vec4 v_Color;

void main()
{
    vec4 world = ObjectToWorldPosition(a_Position);
    v_WorldPosition = world.xyz;
    v_WorldNormal = ObjectToWorldNormal(a_Normal);
    v_Uv = a_TexCoord0.xy * _BaseMap_ST.xy + _BaseMap_ST.zw;
    v_Color = a_Color;
#ifdef INSTANCING_ON
    v_Color *= _InstanceColor[gl_InstanceID];
#endif
    gl_Position = _MatrixVP * world;
}
