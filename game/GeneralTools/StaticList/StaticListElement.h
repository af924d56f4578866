#pragma once
// IStaticListElement kept in two plain fields, for the members that need nothing more.
// Derive from it; main thread only, like the lists.

#include "GeneralTools/StaticList/IStaticListElement.h"

class StaticListElement : public IStaticListElement
{
public:
    bool AddedToList() const override { return _addedToList; }
    void SetAddedToList(bool added) override { _addedToList = added; }
    int ElementIndex() const override { return _elementIndex; }
    void SetElementIndex(int index) override { _elementIndex = index; }

private:
    bool _addedToList = false;
    int _elementIndex = 0;
};
