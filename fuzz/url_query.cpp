// Addresses and deep links from outside through the URL helpers: escaping and unescaping, the
// query builder's reading of an address and writing of its query, and the JSON flattener of deep
// links. Escaped text unescapes to itself; a written query reads back to the same pairs; a
// flattened link formats to a JSON object of texts.
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/web/JsonHelper.h"
#include "framework/web/UriQueryBuilder.h"
#include "framework/web/UrlEncoding.h"

namespace {

using namespace Ostrel::Web;

void Escaping(std::string_view text) {
    Fuzz::Check(UrlEncoding::Unescape(UrlEncoding::EscapeQueryComponent(text)) == text,
                "an escaped query component does not unescape to itself");
    const std::string segment = UrlEncoding::EscapePathSegment(text);
    Fuzz::Check(UrlEncoding::Unescape(segment) == text, "an escaped path segment does not unescape to itself");
    Fuzz::Check(segment.find_first_of("/?#&=+ ") == std::string::npos && segment != "." && segment != "..",
                "an escaped path segment can leave its place in a path");
    UrlEncoding::Unescape(text);
}

void Query(std::string_view address) {
    UriQueryBuilder read(address);
    const std::string query = read.Query();
    Fuzz::Check(query.find_first_of("#? ") == std::string::npos, "a written query holds a character it must escape");
    UriQueryBuilder again("?" + query);
    Fuzz::Check(*again.QueryItems() == *read.QueryItems(), "a written query does not read back to the same pairs");
    if (address.find('#') < address.find('?'))
        Fuzz::Check(read.QueryItems()->Size() == 0, "query pairs were read out of a fragment");
}

void Flatten(std::string_view json) {
    JsonHelper::FlatMap map;
    try {
        map = JsonHelper::DeserializeAndFlatten(json);
    } catch (const nlohmann::json::parse_error&) {
        return;
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("the flattener raised something other than the parse error: ") + error.what());
    }
    const std::string formatted = JsonHelper::FormatJson(map);
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(formatted);
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("a flattened link does not format to JSON: ") + error.what());
    }
    Fuzz::Check(document.is_object() && document.size() <= map.Size(), "a flattened link formats to the wrong shape");
    for (const auto& [name, value] : document.items())
        Fuzz::Check(value.is_string(), "a flattened link formats a member that is not text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    Escaping(text);
    Query(text);
    Flatten(text);
    return 0;
}
