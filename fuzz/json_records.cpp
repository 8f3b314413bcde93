// JSON reply text into records, the way the request core reads a reply body: the player profile,
// the game list, the configuration groups, a group search and the error body. A reader may only
// refuse with JsonError; what it accepts must write and read back to the same text; and the fast
// tree reader must give what the reference reader (the parsed document) gives, record or message.
#include <exception>
#include <vector>

#include "FuzzSupport.h"
#include "framework/json/JsonError.h"
#include "framework/json/JsonText.h"
#include "server/api/ConfigAPI.h"
#include "server/api/GamesAPI.h"
#include "server/api/UserRecords.h"
#include "server/core/SharedRecords.h"

namespace {

using namespace Ostrel;
using GameHub::GameService;

// ReadOptional without the fast tree: the text as a document, walked into the record.
template <class Record>
std::optional<Record> ReadByDocument(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    const Json::Document document = Json::Parse(text);
    if (document.is_null()) return std::nullopt;
    return Json::FromDocument<Record>(document);
}

template <class Record>
std::string Outcome(std::optional<Record> (*read)(std::string_view), std::string_view text,
                    std::optional<Record>& record) {
    try {
        record = read(text);
        return record ? Json::Write(*record) : "none";
    } catch (const Json::JsonError& error) {
        return std::string("error: ") + error.what();
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("a reply reader raised something other than JsonError: ") + error.what());
    }
}

template <class Record>
void ReadOne(std::string_view text) {
    std::optional<Record> record, reference;
    const std::string read = Outcome<Record>(&Json::ReadOptional<Record>, text, record);
    Fuzz::Check(read == Outcome<Record>(&ReadByDocument<Record>, text, reference),
                "the fast reader and the document reader disagree");
    if (!record) return;
    const std::string written = Json::Write(*record);
    std::string again;
    try {
        again = Json::Write(Json::Read<Record>(written));
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("a written record does not read back: ") + error.what());
    }
    Fuzz::Check(again == written, "a record changed on its way through writing and reading");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    ReadOne<GameService::UserAPI::UserInfoResponse>(text);
    ReadOne<std::vector<GameService::GamesAPI::GameInfo>>(text);
    ReadOne<std::vector<GameService::ConfigAPI::ConfigGroup>>(text);
    ReadOne<GameService::ConfigAPI::GroupSearchResponse>(text);
    ReadOne<GameHub::ErrorObject>(text);
    return 0;
}
