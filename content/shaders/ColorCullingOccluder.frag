// Occluders write the background red: they only hide what lies behind them.
flat in float v_SlotRed;
out vec4 o_Color;

void main()
{
    o_Color = vec4(0.0, 0.0, 0.0, 1.0);
}
