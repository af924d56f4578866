#pragma once
// Something the paw holds that the attack input triggers (guns, explosives and held tools). Main thread only.

class IUsableItem
{
public:
    virtual ~IUsableItem() = default;
    virtual void Use() = 0;
};
