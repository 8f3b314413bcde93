/*
 * Checks how the store records turn into JSON and back, using literal text only and no server. A
 * parameterised table hands each record type to CheckRecord with its pairs of member name and wire
 * name. The write tests then pin the JSON that a purchase confirmation produces through ToBody,
 * and the read tests pass literal replies through Ostrel::Json::Read, including input it must
 * refuse. The tests share nothing but constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "server/api/RecordCase.h"
#include "server/api/StoreAPI.h"

using namespace Ostrel::GameHub;
using TestSupport::Fixed;
using TestSupport::RecordCase;
using API = GameService::StoreAPI;
using Purchase = API::PurchaseSuccessConfirmationRequest;

namespace {

// These four rows apply to each of the store answer records below. They stand first because the
// base members are written ahead of a store's own ones.
const std::vector<TestSupport::MemberWire> kStoreAnswerBase{
    {"Status", "status"}, {"Action", "action"}, {"Endpoint", "endpoint"}, {"Sku", "sku"}};

// Appends to a copy, so the shared base table stays unchanged and its rows stay in front. For
// Amazon, four base rows and two own rows give six; for Android, four and four give eight.
std::vector<TestSupport::MemberWire> WithBase(std::vector<TestSupport::MemberWire> own) {
    auto all = kStoreAnswerBase;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

class StoreRecordsTest : public ::testing::TestWithParam<RecordCase> {};
TEST_P(StoreRecordsTest, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }
// The last argument uses the record name as the test name suffix. GoogleTest needs these suffixes
// to be unique within the suite and made of letters, digits and underscores, so a new row needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(Records, StoreRecordsTest, ::testing::Values(
    RecordCase::Of<API::StoreListRequest>("StoreListRequest", {{"UserId", "userId"}, {"Store", "store"}}),
    RecordCase::Of<API::StoreInfo>("StoreInfo",
        {Fixed("StoreId", "_id"), Fixed("StoreName", "name"), Fixed("StoreCode", "store"), Fixed("StoreType", "type"),
         Fixed("StoreStatus", "active"), Fixed("StoreSaleStatus", "sale"), {"SaleTitle", "saleTitle"},
         {"SaleEndDate", "saleEndDate"}, {"OfferTemplate", "offerTemplate"}, {"Cohort", "cohort"},
         Fixed("Packages", "packages"), Fixed("HiddenPackages", "hiddenPackages")}),
    RecordCase::Of<API::StoreInfo::StorePackages>("StorePackages",
        {Fixed("PackageId", "id"), Fixed("PackageName", "name"), {"Coins", "coins"}, {"CoinsBase", "coinsBase"},
         {"BonusCoins", "bonusCoins"}, {"BonusLoyaltyPoints", "bonusLoyaltyPoints"}, {"Price", "price"},
         Fixed("Badge", "badge"), {"Label", "label"}, {"Description", "description"},
         {"CallToAction", "callToAction"}, Fixed("SKU", "sku"), Fixed("boosters", "boosters")}),
    RecordCase::Of<API::StoreInfo::StoreBooster>("StoreBooster",
        {Fixed("boosterId", "_id"), {"type", "type"}, {"name", "name"}, {"title", "title"}, {"duration", "duration"},
         {"description", "description"}, {"value", "value"}, {"icon", "icon"}, {"active", "active"}}),
    RecordCase::Of<API::StoreInfo::OfferTemplates>("OfferTemplates",
        {Fixed("OfferTemplateId", "_id"), {"Name", "name"}, {"Template", "template"}, {"JsonBlob", "jsonBlob"}}),
    RecordCase::Of<API::PersistentSaleResponse>("PersistentSaleResponse",
        {{"Id", "id"}, {"Name", "name"}, {"Title", "title"}, {"Template", "template"},
         {"OriginalPrice", "originalPrice"}, {"Price", "price"}, {"Coins", "coins"}, {"PackageName", "packageName"},
         {"Sku", "sku"}}),
    RecordCase::Of<Purchase::StoreResponses>("StoreResponses", kStoreAnswerBase),
    RecordCase::Of<Purchase::AndroidStoreResponse>("AndroidStoreResponse",
        WithBase({{"Token", "token"}, {"PackageName", "packageName"}, {"Receipt", "receipt"}, {"Signature", "signature"}})),
    RecordCase::Of<Purchase::AmazonStoreResponse>("AmazonStoreResponse",
        WithBase({{"AmazonUserId", "amazonUserId"}, {"Token", "token"}})),
    RecordCase::Of<Purchase::FacebookStoreResponse>("FacebookStoreResponse",
        WithBase({{"payment_id", "payment_id"}, {"Amount", "amount"}, {"Currency", "currency"},
                  {"Quantity", "quantity"}, {"signed_request", "signed_request"}})),
    RecordCase::Of<Purchase::IOSStoreResponse>("IOSStoreResponse",
        WithBase({{"TransData", "transData"}, {"PurchaseCount", "purchaseCount"}})),
    RecordCase::Of<Purchase::Body>("PurchaseSuccessConfirmationRequest",
        {{"Store", "store"}, {"UserId", "userId"}, {"PackageId", "packageId"}, {"StoreResponse", "storeResponse"}},
        [] {
            // A request without a store answer writes no storeResponse member at all, so this case
            // builds a body with an empty object in that place to make the fourth row of its table
            // appear.
            Purchase::Body body;
            body.StoreResponse = nlohmann::json::object();
            return body;
        })),
    [](const auto& info) { return info.param.name; });

// The request accepts different store records through one pointer member. The body must carry the
// members of the record actually assigned, not just the four common ones, and it must follow when
// another record is assigned to the same request.
TEST(StoreRecordsWriteTest, PurchaseBodyWritesTheStoreAnswerAsTheRecordItReallyIs) {
    Purchase request;
    request.Store = "GooglePlay";
    request.UserId = "u1";
    request.PackageId = "p1";
    auto android = std::make_shared<Purchase::AndroidStoreResponse>();
    android->Sku = "chips_1";
    android->Token = "tok";
    android->Receipt = "{\"orderId\":\"o\"}";
    request.StoreResponse = android;

    // Parsing the text again makes the comparison independent of member order; the next test
    // covers the order.
    auto body = nlohmann::json::parse(Ostrel::Json::Write(request.ToBody()));
    EXPECT_EQ(body["store"], "GooglePlay");
    EXPECT_EQ(body["packageId"], "p1");
    // Comparing the whole object catches extra members as well as missing ones. The test sets
    // neither status, action nor endpoint, so those values are the record's defaults, and the
    // unset package name and signature are written as empty strings rather than dropped.
    EXPECT_EQ(body["storeResponse"],
              (nlohmann::json{{"status", "completed"}, {"action", "store"}, {"endpoint", "purchase"},
                              {"sku", "chips_1"}, {"token", "tok"}, {"packageName", ""},
                              {"receipt", "{\"orderId\":\"o\"}"}, {"signature", ""}}));

    auto ios = std::make_shared<Purchase::IOSStoreResponse>();
    request.StoreResponse = ios;
    body = nlohmann::json::parse(Ostrel::Json::Write(request.ToBody()));
    // The count is 1 without being set. The six members are the four common ones plus transData
    // and purchaseCount, so an unset transData is still written.
    EXPECT_EQ(body["storeResponse"]["purchaseCount"], 1);
    EXPECT_EQ(body["storeResponse"].size(), 6u);

    // With no answer the member disappears instead of being written as null. The raw text also
    // pins the order of the three remaining members.
    request.StoreResponse.reset();
    EXPECT_EQ(Ostrel::Json::Write(request.ToBody()), R"({"store":"GooglePlay","userId":"u1","packageId":"p1"})");
}

// Compares raw text because nlohmann::json sorts its keys, so a parsed object could not show the
// order. The unset store, user and package ids are left out here, unlike unset text inside a store
// answer.
TEST(StoreRecordsWriteTest, TheStoreAnswerKeepsDeclarationOrderOnTheWire) {
    Purchase request;
    auto amazon = std::make_shared<Purchase::AmazonStoreResponse>();
    amazon->Sku = "chips_1";
    amazon->AmazonUserId = "amz";
    amazon->Token = "tok";
    request.StoreResponse = amazon;
    EXPECT_EQ(Ostrel::Json::Write(request.ToBody()),
              R"({"storeResponse":{"status":"completed","action":"store","endpoint":"purchase","sku":"chips_1",)"
              R"("amazonUserId":"amz","token":"tok"}})");
}

// Keys such as NAME, Sale and CoinsBase differ in case from the wire table, and "unknown" and
// "extra" match no member. The second store has only an id and a name, to exercise the defaults.
constexpr const char* kOffersReply = R"([
  {"_id": "s1", "NAME": "Main", "store": "Android", "type": "regular", "active": true, "Sale": true,
   "saleTitle": "Big", "offerTemplate": {"_id": "ot", "TEMPLATE": "t1", "jsonBlob": "{}"}, "unknown": 1,
   "packages": [{"id": "p1", "name": "Pile", "coins": 5000, "CoinsBase": 4000, "price": "4.99", "SKU": "chips_5",
                 "badge": "best", "boosters": [{"_id": "b", "VALUE": 2, "duration": 30}], "extra": [1]}]},
  {"_id": "s2", "name": "Loyalty"}
])";

TEST(StoreRecordsReadTest, OffersReplyFillsStoresAndLeavesMissingPackageListsEmpty) {
    auto stores = Ostrel::Json::Read<std::vector<API::StoreInfo>>(kOffersReply);
    ASSERT_EQ(stores.size(), 2u);
    const auto& main = stores[0];
    EXPECT_EQ(main.StoreId, "s1");
    EXPECT_EQ(main.StoreName, "Main");
    EXPECT_EQ(main.StoreCode, "Android");
    EXPECT_EQ(main.StoreType, "regular");
    EXPECT_TRUE(main.StoreStatus);
    EXPECT_TRUE(main.StoreSaleStatus);
    EXPECT_EQ(main.SaleTitle, "Big");
    // A missing date stays absent, whereas the missing BonusCoins further down reads as 0.
    EXPECT_FALSE(main.SaleEndDate);
    ASSERT_TRUE(main.OfferTemplate);
    EXPECT_EQ(main.OfferTemplate->OfferTemplateId, "ot");
    EXPECT_EQ(main.OfferTemplate->Template, "t1");
    ASSERT_EQ(main.Packages.size(), 1u);
    const auto& pile = main.Packages[0];
    EXPECT_EQ(pile.PackageId, "p1");
    EXPECT_EQ(pile.PackageName, "Pile");
    EXPECT_EQ(pile.Coins, 5000);
    EXPECT_EQ(pile.CoinsBase, 4000);
    EXPECT_EQ(pile.BonusCoins, 0);
    EXPECT_EQ(pile.Price, "4.99");
    EXPECT_EQ(pile.SKU, "chips_5");
    EXPECT_EQ(pile.Badge, "best");
    // Boosters can be absent, so they are checked before use, while the package lists are plain
    // containers that are empty when the reply lacks them.
    ASSERT_TRUE(pile.boosters);
    EXPECT_EQ(pile.boosters->at(0).value, 2);
    EXPECT_EQ(pile.boosters->at(0).duration, 30);
    EXPECT_TRUE(main.HiddenPackages.empty());
    EXPECT_TRUE(stores[1].Packages.empty()) << "a store without packages has an empty list";
    EXPECT_TRUE(stores[1].HiddenPackages.empty());
}

// Title and Template are numbers in this record, so the text title in the last check must raise a
// JsonError instead of becoming 0.
TEST(StoreRecordsReadTest, PersistentSaleReadsNumbersAndRefusesATextTitle) {
    auto sale = Ostrel::Json::Read<API::PersistentSaleResponse>(
        R"({"ID": "x", "title": 3, "Template": 2, "originalPrice": 9.99, "price": 4.99, "coins": 100, "sku": "s"})");
    EXPECT_EQ(sale.Id, "x");
    EXPECT_EQ(sale.Title, 3);
    EXPECT_EQ(sale.Template, 2);
    // 9.99 has no exact float form, so the comparison allows a tiny rounding difference.
    EXPECT_FLOAT_EQ(sale.OriginalPrice, 9.99f);
    EXPECT_FLOAT_EQ(sale.Price, 4.99f);
    EXPECT_EQ(sale.Sku, "s");
    EXPECT_FALSE(sale.PackageName);
    EXPECT_THROW(Ostrel::Json::Read<API::PersistentSaleResponse>(R"({"title": "Sale!"})"), Ostrel::Json::JsonError);
}

// The reply has no fixed members: values of different kinds are looked up by name, and nested
// objects stay reachable. An array at the top level has no names to map and is refused.
TEST(StoreRecordsReadTest, PurchaseReplyIsAMapOfItsMembers) {
    auto reply = Ostrel::Json::Read<API::PurchaseResponse>(R"({"message": "ok", "errorCode": 0, "coins": {"n": 5}})");
    EXPECT_EQ(reply.at("message"), "ok");
    EXPECT_EQ(reply.at("errorCode"), 0);
    EXPECT_EQ(reply.at("coins")["n"], 5);
    EXPECT_THROW(Ostrel::Json::Read<API::PurchaseResponse>("[1]"), Ostrel::Json::JsonError);
}

// The 24-character id keeps its last four characters behind four stars. An id of exactly eight
// characters gives the stars alone, as do shorter and empty ones, so the result does not reveal
// which of these it was.
TEST(StoreRecordsLogTest, ShortenedIdNeverShowsTheWholeId) {
    EXPECT_EQ(API::ShortenedId("5f1c2b3a4d5e6f7a8b9c0d1e"), "****0d1e");
    EXPECT_EQ(API::ShortenedId("12345678"), "****");
    EXPECT_EQ(API::ShortenedId("abc"), "****");
    EXPECT_EQ(API::ShortenedId(""), "****");
}

} // namespace
