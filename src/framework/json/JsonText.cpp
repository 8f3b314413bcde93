/*
 * Turns the platform parser's empty result into a JsonError that carries the parser's fault text.
 */
#include "framework/json/JsonText.h"

#include "platform/json/OutsideJson.h"

namespace Ostrel::Json {

Document Parse(std::string_view text) {
    std::string fault;
    auto document = Platform::Json::TryParse<Document>(text, &fault);
    if (!document) throw JsonError("not valid JSON: " + fault);
    return std::move(*document);
}

} // namespace Ostrel::Json
