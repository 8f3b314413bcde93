/*
 * Defines the records the JSON tests read and write. Each record lists its fields in a static
 * Members() tuple, which pairs a name with a member pointer; the reader and writer work from that
 * list, and its order is the order of the written text. Both records compare by value, so a test
 * can check a whole record at once.
 */
#pragma once
// Records shared by the JSON tests.
#include "framework/json/JsonText.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace JsonTest {

namespace Json = Ostrel::Json;

// Travels as its number, so these values are part of the JSON format.
enum class Tier : std::int32_t { Bronze = 0, Silver = 1, Gold = 2 };

struct Item {
    std::string Name;
    std::int32_t Count = 0;
    bool operator==(const Item&) const = default;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Name", &Item::Name), Json::Field("Count", &Item::Count)};
    }
};

struct Sample {
    std::string PackageId;
    std::optional<std::string> Hash;
    std::string Id;
    std::int32_t Coins = 0;
    std::int64_t Chips = 0;
    bool FBUser = false;
    // Not zero, like the list in Tags, so a test can tell a default that was kept from one that
    // was reset.
    float Scale = 1.5f;
    double Ratio = 0;
    std::optional<std::int32_t> Level;
    std::vector<Item> Items;
    std::map<std::string, std::int32_t> Counts;
    std::optional<Item> Featured;
    nlohmann::json Extra;
    Tier VipTier = Tier::Bronze;
    std::string machineID;
    std::vector<std::string> Tags{"default"};

    // The defaulted comparison takes in members added later, so a forgotten one shows up in the
    // round-trip tests.
    bool operator==(const Sample&) const = default;
    // A name is turned into camel case unless a third argument fixes the wire name: Id would
    // otherwise be written as id, and VipTier as vipTier. A member missing here is neither read
    // nor written.
    static constexpr auto Members() {
        return std::tuple{
            Json::Field("PackageId", &Sample::PackageId), Json::Field("Hash", &Sample::Hash),
            Json::Field("Id", &Sample::Id, "_id"),        Json::Field("Coins", &Sample::Coins),
            Json::Field("Chips", &Sample::Chips),         Json::Field("FBUser", &Sample::FBUser),
            Json::Field("Scale", &Sample::Scale),         Json::Field("Ratio", &Sample::Ratio),
            Json::Field("Level", &Sample::Level),         Json::Field("Items", &Sample::Items),
            Json::Field("Counts", &Sample::Counts),       Json::Field("Featured", &Sample::Featured),
            Json::Field("Extra", &Sample::Extra),         Json::Field("VipTier", &Sample::VipTier, "lType"),
            Json::Field("machineID", &Sample::machineID), Json::Field("Tags", &Sample::Tags),
        };
    }
};

} // namespace JsonTest
