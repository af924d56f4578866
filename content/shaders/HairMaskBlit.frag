// Lays a pack's hair texture over the mask so far (_Source): the longer hair of the two wins.
uniform sampler2D _MainTex;
uniform sampler2D _Source;

in vec2 v_Uv;
out vec4 o_Color;

void main()
{
    vec4 pack = texture(_MainTex, v_Uv);
    vec4 so_far = texture(_Source, v_Uv);
    o_Color = max(so_far, pack);
}
