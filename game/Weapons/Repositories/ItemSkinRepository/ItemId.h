#pragma once
// Identifies one weapon item by its record's id. A value: equal by Id (ordinal), hashed by it, never equal to
// an ItemSkinId. Any thread.

#include <functional>
#include <string>

class ItemId
{
public:
    ItemId() = default;
    explicit ItemId(std::string id) : Id(std::move(id)) {}

    std::string Id;

    friend bool operator==(const ItemId& a, const ItemId& b) { return a.Id == b.Id; }
    std::string ToString() const { return "ItemId { Id = " + Id + " }"; }
};

template <> struct std::hash<ItemId>
{
    size_t operator()(const ItemId& id) const noexcept { return std::hash<std::string>{}("ItemId:" + id.Id); }
};
