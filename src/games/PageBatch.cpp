/*
 * Turns one page message into a PageBatch, or into nothing when any field is missing, mistyped or
 * out of range.
 */
#include "games/PageBatch.h"

#include "platform/json/OutsideJson.h"

namespace Morrowgate::KestroCasino {

std::optional<PageBatch> PageBatch::Decode(const std::string& message, const std::string& nonce) {
    auto doc = Platform::Json::TryParse(message);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto n = doc->find("nonce");
    auto s = doc->find("seq");
    auto d = doc->find("data");
    // An empty expected nonce refuses every message, so a page sending "" cannot match it.
    if (n == doc->end() || !n->is_string() || nonce.empty() || n->get<std::string>() != nonce) return std::nullopt;
    if (s == doc->end() || !s->is_number_integer() || d == doc->end() || !d->is_string()) return std::nullopt;
    PageBatch batch;
    batch.seq = s->get<int64_t>();
    batch.data = d->get<std::string>();
    // Zero is refused too, so the struct's default seq never passes as a decoded batch.
    if (batch.seq <= 0) return std::nullopt;
    return batch;
}

} // namespace Morrowgate::KestroCasino
