/*
 * Appends currency and item grants to one list in call order; a type added twice stays as two
 * entries.
 */
#include "analytics/RewardedItems.h"

namespace Ostrel::Analytics {

RewardedItems& RewardedItems::AddCurrency(std::string type, std::int64_t amount) {
    Items.push_back(Item{true, std::move(type), amount});
    return *this;
}

RewardedItems& RewardedItems::AddItem(std::string type, std::int64_t amount) {
    Items.push_back(Item{false, std::move(type), amount});
    return *this;
}

} // namespace Ostrel::Analytics
