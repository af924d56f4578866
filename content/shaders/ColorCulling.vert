// Colour-ID culling: occluders (pass 0) and instanced occludees (pass 1) on the culling surface.
#include "include/Common.glsl"

#ifdef INSTANCING_ON
uniform vec4 _InstanceColor[INSTANCE_ARRAY_SIZE];
#endif

// The slot's low and high byte, as the slot colour's red and green carry them.
flat out vec2 v_Slot;

void main()
{
#ifdef INSTANCING_ON
    v_Slot = _InstanceColor[gl_InstanceID].rg;
#else
    v_Slot = vec2(0.0);
#endif
    gl_Position = _MatrixVP * ObjectToWorldPosition(a_Position);
}
