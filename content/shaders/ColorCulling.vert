// Colour-ID culling: occluders (pass 0) and instanced occludees (pass 1) on the culling surface.
#include "include/Common.glsl"

#ifdef INSTANCING_ON
uniform vec4 _InstanceColor[INSTANCE_ARRAY_SIZE];
#endif

flat out float v_SlotRed;

void main()
{
#ifdef INSTANCING_ON
    v_SlotRed = _InstanceColor[gl_InstanceID].r;
#else
    v_SlotRed = 0.0;
#endif
    gl_Position = _MatrixVP * ObjectToWorldPosition(a_Position);
}
