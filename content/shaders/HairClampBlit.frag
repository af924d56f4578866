// Lays one clamp's mask over the clamp texture so far (_PaintMap); white keeps what was there.
uniform sampler2D _MainTex;
uniform sampler2D _PaintMap;

in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    o_Color = min(texture(_PaintMap, v_Uv), texture(_MainTex, v_Uv));
}
