// Values every shader may read; the renderer sets them per camera, per frame and per draw.
// Vertex inputs use fixed locations, matching the mesh streams.

uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
uniform mat4 _MatrixVP;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _Time;             // t/20, t, 2t, 3t (seconds of game time)
uniform vec4 _ScreenParams;     // width, height, 1 + 1/width, 1 + 1/height
uniform vec4 _ProjectionParams; // 1, near, far, 1/far
uniform vec3 _MainLightDirection; // towards the sun
uniform vec4 _MainLightColor;
uniform vec4 _AmbientColor;
uniform vec4 _FogColor;
uniform vec4 _FogParams; // on, start, 1 / (end - start)

#define INSTANCE_ARRAY_SIZE 128

#ifdef SHADER_STAGE_VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_TexCoord0;
layout(location = 5) in vec4 a_TexCoord1;
// After the instance matrix's four columns (8..11).
layout(location = 12) in vec4 a_TexCoord4;

#if defined(DRAW_GROUP_ON)
// Drawn by an instanced draw group: the instance's matrices come from the batch's buffer.
#include "include/DrawGroup.glsl"
#define OBJECT_TO_WORLD DrawGroupObjectToWorld()
vec3 ObjectToWorldNormal(vec3 n) { return normalize(transpose(mat3(DrawGroupWorldToObject())) * n); }
#elif defined(INSTANCING_ON)
layout(location = 8) in mat4 a_InstanceMatrix;
#define OBJECT_TO_WORLD a_InstanceMatrix
// The inverse transpose, as the per-object path has it: body parts are scaled unevenly.
vec3 ObjectToWorldNormal(vec3 n) { return normalize(transpose(inverse(mat3(a_InstanceMatrix))) * n); }
#else
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
#define OBJECT_TO_WORLD _ObjectToWorld
vec3 ObjectToWorldNormal(vec3 n) { return normalize(transpose(mat3(_WorldToObject)) * n); }
#endif

vec4 ObjectToWorldPosition(vec3 p) { return OBJECT_TO_WORLD * vec4(p, 1.0); }
#endif

vec3 ApplyFog(vec3 color, vec3 worldPosition)
{
    if (_FogParams.x < 0.5)
        return color;
    float d = length(worldPosition - _WorldSpaceCameraPos);
    return mix(color, _FogColor.rgb, clamp((d - _FogParams.y) * _FogParams.z, 0.0, 1.0));
}
