#pragma once
// Identifies one item skin by its record's id. A value: equal by Id (ordinal), hashed by it, never equal to
// an ItemId. Any thread.

#include <functional>
#include <string>

class ItemSkinId
{
public:
    ItemSkinId() = default;
    explicit ItemSkinId(std::string id) : Id(std::move(id)) {}

    std::string Id;

    friend bool operator==(const ItemSkinId& a, const ItemSkinId& b) { return a.Id == b.Id; }
    std::string ToString() const { return "ItemSkinId { Id = " + Id + " }"; }
};

template <> struct std::hash<ItemSkinId>
{
    size_t operator()(const ItemSkinId& id) const noexcept { return std::hash<std::string>{}("ItemSkinId:" + id.Id); }
};
