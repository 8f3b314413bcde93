#pragma once
// What a purchase granted, handed to the analytics providers with the purchase. Plain values.
#include <cstdint>
#include <string>
#include <vector>

namespace Ostrel::Analytics {

class RewardedItems {
public:
    struct Item {
        bool IsCurrency = false;
        std::string Type;
        std::int64_t Amount = 0;
        bool operator==(const Item&) const = default;
    };

    std::vector<Item> Items;

    // Both append and return this object, so calls chain.
    RewardedItems& AddCurrency(std::string type, std::int64_t amount);
    RewardedItems& AddItem(std::string type, std::int64_t amount);
};

} // namespace Ostrel::Analytics
