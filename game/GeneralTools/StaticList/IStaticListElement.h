#pragma once
// What a member of a StaticList knows about its own membership: whether it is in a list and in which slot.
// The list writes both; owners read them for O(1) membership tests. Main thread only, like the lists.

class IStaticListElement
{
public:
    virtual ~IStaticListElement() = default;

    // True while the element is in a list; false for an element that was never added.
    virtual bool AddedToList() const = 0;
    virtual void SetAddedToList(bool added) = 0;
    // The element's slot; meaningful only while AddedToList() is true. Removal leaves it as it was.
    virtual int ElementIndex() const = 0;
    virtual void SetElementIndex(int index) = 0;
};
