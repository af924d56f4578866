// Occluders write the background colour: they only hide what lies behind them.
flat in vec2 v_Slot;
out vec4 o_Color;

void main()
{
    o_Color = vec4(0.0, 0.0, 0.0, 1.0);
}
