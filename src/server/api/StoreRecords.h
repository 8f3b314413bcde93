#pragma once
// The records of the store family: offers, packages, boosters, the sale and the purchase body.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Codec.h"
#include "framework/json/Record.h"
#include "server/api/StoreAPI.h"

namespace Ostrel::GameHub {

// Body of "/offers" and "/offers/persistentSale".
struct GameService::StoreAPI::StoreListRequest {
    // Optional, so a request can be built without it; StoreList then logs the masked form of an
    // empty id.
    std::optional<std::string> UserId;
    std::optional<std::string> Store;
    static constexpr auto Members() {
        return std::tuple{Json::Field("UserId", &StoreListRequest::UserId), Json::Field("Store", &StoreListRequest::Store)};
    }
};

// One store of the offers reply: regular, loyalty or booster store.
struct GameService::StoreAPI::StoreInfo {
    struct StoreBooster {
        std::optional<std::string> boosterId;
        std::optional<std::string> type;
        std::optional<std::string> name;
        std::optional<std::string> title;
        // For a countdown in seconds multiply by 60: a value of 90 is an hour and a half, or 5400
        // seconds.
        int32_t duration = 0; // minutes
        std::optional<std::string> description;
        int32_t value = 0;
        std::optional<std::string> icon;
        bool active = false;
        static constexpr auto Members() {
            using R = StoreBooster;
            // The second name "_id" goes with boosterId only; packages below use "id" for theirs,
            // without the underscore.
            return std::tuple{Json::Field("boosterId", &R::boosterId, "_id"), Json::Field("type", &R::type),
                              Json::Field("name", &R::name),           Json::Field("title", &R::title),
                              Json::Field("duration", &R::duration),   Json::Field("description", &R::description),
                              Json::Field("value", &R::value),         Json::Field("icon", &R::icon),
                              Json::Field("active", &R::active)};
        }
    };

    struct StorePackages {
        std::optional<std::string> PackageId;
        std::optional<std::string> PackageName;
        int32_t Coins = 0;
        int32_t CoinsBase = 0;
        int32_t BonusCoins = 0;
        int32_t BonusLoyaltyPoints = 0;
        // Text here, while PersistentSaleResponse has its price as a float, so the two need
        // different handling when shown side by side.
        std::optional<std::string> Price;
        std::optional<std::string> Badge;
        std::optional<std::string> Label;
        std::optional<std::string> Description;
        std::optional<std::string> CallToAction;
        std::optional<std::string> SKU;
        // Optional, unlike the package lists of the store: a package may have no list at all, so
        // test it before looping.
        std::optional<std::vector<StoreBooster>> boosters;
        static constexpr auto Members() {
            using R = StorePackages;
            // Where an entry has three arguments, the last is a second name. It can differ by more
            // than case, as with PackageId and "id", or be the same, as with boosters.
            return std::tuple{Json::Field("PackageId", &R::PackageId, "id"),
                              Json::Field("PackageName", &R::PackageName, "name"),
                              Json::Field("Coins", &R::Coins),
                              Json::Field("CoinsBase", &R::CoinsBase),
                              Json::Field("BonusCoins", &R::BonusCoins),
                              Json::Field("BonusLoyaltyPoints", &R::BonusLoyaltyPoints),
                              Json::Field("Price", &R::Price),
                              Json::Field("Badge", &R::Badge, "badge"),
                              Json::Field("Label", &R::Label),
                              Json::Field("Description", &R::Description),
                              Json::Field("CallToAction", &R::CallToAction),
                              Json::Field("SKU", &R::SKU, "sku"),
                              Json::Field("boosters", &R::boosters, "boosters")};
        }
    };

    struct OfferTemplates {
        std::optional<std::string> OfferTemplateId;
        std::optional<std::string> Name;
        std::optional<std::string> Template;
        // Kept as one piece of text; this record doesn't parse it, so whoever needs its contents
        // has to.
        std::optional<std::string> JsonBlob;
        static constexpr auto Members() {
            using R = OfferTemplates;
            return std::tuple{Json::Field("OfferTemplateId", &R::OfferTemplateId, "_id"), Json::Field("Name", &R::Name),
                              Json::Field("Template", &R::Template), Json::Field("JsonBlob", &R::JsonBlob)};
        }
    };

    std::optional<std::string> StoreId;
    std::optional<std::string> StoreName;
    std::optional<std::string> StoreCode;
    std::optional<std::string> StoreType;
    bool StoreStatus = false;
    bool StoreSaleStatus = false;
    std::optional<std::string> SaleTitle;
    std::optional<std::string> SaleEndDate;
    // An optional stores its value in place, so OfferTemplates has to be fully defined above this
    // member.
    std::optional<OfferTemplates> OfferTemplate;
    std::optional<std::string> Cohort;
    // Plain vectors, so a loop over either needs no test and simply does nothing when there are no
    // packages.
    std::vector<StorePackages> Packages;
    // The same record type as Packages but a separate list, so a search for a package by its id
    // has to look in both if hidden ones count.
    std::vector<StorePackages> HiddenPackages;

    static constexpr auto Members() {
        using R = StoreInfo;
        // Several second names are far from the member: StoreCode goes with "store", StoreStatus
        // with "active" and StoreSaleStatus with "sale". Look here, not at the member names, when
        // matching a reply.
        return std::tuple{Json::Field("StoreId", &R::StoreId, "_id"),
                          Json::Field("StoreName", &R::StoreName, "name"),
                          Json::Field("StoreCode", &R::StoreCode, "store"),
                          Json::Field("StoreType", &R::StoreType, "type"),
                          Json::Field("StoreStatus", &R::StoreStatus, "active"),
                          Json::Field("StoreSaleStatus", &R::StoreSaleStatus, "sale"),
                          Json::Field("SaleTitle", &R::SaleTitle),
                          Json::Field("SaleEndDate", &R::SaleEndDate),
                          Json::Field("OfferTemplate", &R::OfferTemplate),
                          Json::Field("Cohort", &R::Cohort),
                          Json::Field("Packages", &R::Packages, "packages"),
                          Json::Field("HiddenPackages", &R::HiddenPackages, "hiddenPackages")};
    }
};

// Title and Template are numbers here, unlike elsewhere.
struct GameService::StoreAPI::PersistentSaleResponse {
    std::optional<std::string> Id;
    std::optional<std::string> Name;
    int32_t Title = 0;
    int32_t Template = 0;
    // Both prices are floats, so 9.99 is held as about 9.9899998. Work out a discount with
    // rounding, and test for an original price of 0, the starting value, before dividing by it.
    float OriginalPrice = 0;
    float Price = 0;
    int32_t Coins = 0;
    std::optional<std::string> PackageName;
    std::optional<std::string> Sku;
    static constexpr auto Members() {
        using R = PersistentSaleResponse;
        // No entry has a second name here; the id is plain "Id", not the "_id" of StoreInfo.
        return std::tuple{Json::Field("Id", &R::Id),
                          Json::Field("Name", &R::Name),
                          Json::Field("Title", &R::Title),
                          Json::Field("Template", &R::Template),
                          Json::Field("OriginalPrice", &R::OriginalPrice),
                          Json::Field("Price", &R::Price),
                          Json::Field("Coins", &R::Coins),
                          Json::Field("PackageName", &R::PackageName),
                          Json::Field("Sku", &R::Sku)};
    }
};

// Body of "/purchase". The store answer is held by its base and written as the record it really
// is, so a Google Play answer carries its token, receipt and signature.
struct GameService::StoreAPI::PurchaseSuccessConfirmationRequest {
    // The part that the store answers have in common. Its texts are plain strings with defaults,
    // so a caller who sets nothing but Sku still gets a filled Status, Action and Endpoint.
    struct StoreResponses {
        std::string Status = "completed";
        std::string Action = "store";
        // A value inside the body, unrelated to the URL: passing another endPoint to
        // PurchaseSuccessConfirmation doesn't change it.
        std::string Endpoint = "purchase";
        std::string Sku = "";

        // Virtual because answers are held and may be destroyed through this base.
        virtual ~StoreResponses() = default;
        // Every member of the record this answer really is, in declaration order.
        virtual Json::OrderedDocument ToDocument() const { return Json::Encode(*this); }

        // Derived records put these four entries in front of their own, so a field added here
        // shows up in all of them.
        static constexpr auto Members() {
            using R = StoreResponses;
            return std::tuple{Json::Field("Status", &R::Status), Json::Field("Action", &R::Action),
                              Json::Field("Endpoint", &R::Endpoint), Json::Field("Sku", &R::Sku)};
        }
    };

    // Google Play.
    struct AndroidStoreResponse : StoreResponses {
        std::string Token = "";
        std::string PackageName = "";
        std::string Receipt = "";
        std::string Signature = "";
        // Looks the same as the base version but isn't redundant: Encode sees the static type of
        // *this, which is the derived record only in this override. Without it the base version
        // would run and write just the four common fields, dropping the token and the receipt.
        Json::OrderedDocument ToDocument() const override { return Json::Encode(*this); }
        static constexpr auto Members() {
            using R = AndroidStoreResponse;
            // This Members() hides the base's, so the base entries must be joined in by hand. The
            // order becomes Status, Action, Endpoint, Sku, Token, PackageName, Receipt, Signature.
            return std::tuple_cat(StoreResponses::Members(),
                                  std::tuple{Json::Field("Token", &R::Token), Json::Field("PackageName", &R::PackageName),
                                             Json::Field("Receipt", &R::Receipt),
                                             Json::Field("Signature", &R::Signature)});
        }
    };

    struct AmazonStoreResponse : StoreResponses {
        std::string AmazonUserId = "";
        // Declared separately from the Google Play record's Token; the two records share nothing
        // but the base.
        std::string Token = "";
        Json::OrderedDocument ToDocument() const override { return Json::Encode(*this); }
        static constexpr auto Members() {
            using R = AmazonStoreResponse;
            return std::tuple_cat(StoreResponses::Members(), std::tuple{Json::Field("AmazonUserId", &R::AmazonUserId),
                                                                        Json::Field("Token", &R::Token)});
        }
    };

    struct FacebookStoreResponse : StoreResponses {
        // 64 bits, as an id may exceed the 32-bit limit of 2147483647. Amount and Quantity are
        // texts, so they go out exactly as the caller wrote them.
        int64_t payment_id = 0;
        std::string Amount = "";
        std::string Currency = "";
        std::string Quantity = "";
        std::string signed_request = "";
        Json::OrderedDocument ToDocument() const override { return Json::Encode(*this); }
        static constexpr auto Members() {
            using R = FacebookStoreResponse;
            // The spellings payment_id and signed_request break with the capitals around them and
            // are sent that way.
            return std::tuple_cat(StoreResponses::Members(),
                                  std::tuple{Json::Field("payment_id", &R::payment_id), Json::Field("Amount", &R::Amount),
                                             Json::Field("Currency", &R::Currency), Json::Field("Quantity", &R::Quantity),
                                             Json::Field("signed_request", &R::signed_request)});
        }
    };

    struct IOSStoreResponse : StoreResponses {
        std::string TransData = "";
        // Starts at 1, so an answer for a single purchase needs no setting; the other numbers in
        // these records start at 0.
        int32_t PurchaseCount = 1;
        // Needed for the same reason as in the other answers: a new store type must bring both
        // this override and its own Members().
        Json::OrderedDocument ToDocument() const override { return Json::Encode(*this); }
        static constexpr auto Members() {
            using R = IOSStoreResponse;
            return std::tuple_cat(StoreResponses::Members(), std::tuple{Json::Field("TransData", &R::TransData),
                                                                        Json::Field("PurchaseCount", &R::PurchaseCount)});
        }
    };

    // What travels: the three texts and the store answer as its own document.
    struct Body {
        std::optional<std::string> Store;
        std::optional<std::string> UserId;
        std::optional<std::string> PackageId;
        // Already a document, not a pointer, so the body no longer depends on the class of the
        // answer and can be encoded like any flat record.
        Json::OrderedDocument StoreResponse;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Store", &Body::Store), Json::Field("UserId", &Body::UserId),
                              Json::Field("PackageId", &Body::PackageId),
                              Json::Field("StoreResponse", &Body::StoreResponse)};
        }
    };

    std::optional<std::string> Store;
    std::optional<std::string> UserId;
    std::optional<std::string> PackageId;
    // Shared, so copies of the request point to the same answer, and a change made through one
    // shows in the others. It may be null.
    std::shared_ptr<StoreResponses> StoreResponse;

    // Copies the texts and encodes the answer at the moment of the call, so later changes to the
    // request don't reach a body already made.
    Body ToBody() const {
        // Filled by position, with three fields of one type in a row: a swapped pair would compile
        // and send the wrong values. A null answer becomes a default-built document and isn't
        // dereferenced. A Google Play answer with Sku "a" and Token "t" gives Status "completed",
        // Action "store", Endpoint "purchase", Sku "a", Token "t", then three empty texts.
        return Body{Store, UserId, PackageId, StoreResponse ? StoreResponse->ToDocument() : Json::OrderedDocument()};
    }
};

} // namespace Ostrel::GameHub
