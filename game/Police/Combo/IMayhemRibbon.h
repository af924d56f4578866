#pragma once
// What the combo needs of the HUD: the mayhem ribbon shown while a combo runs. The town HUD implements it and
// binds it under this interface; it is absent in scenes without the HUD. Main thread only.

class IMayhemRibbon
{
public:
    virtual ~IMayhemRibbon() = default;
    virtual void ShowMayhemRibbon() = 0;
    virtual void HideMayhemRibbon() = 0;
};
