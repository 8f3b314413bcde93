#pragma once
// One batch from the page bridge as the web view delivers it: the JSON envelope
// {"nonce": text, "seq": number, "data": batch text}. The batch text travels as a JSON string,
// so "&", "#", "%" and "+" in it arrive as they were sent. Pure; any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace Morrowgate::KestroCasino {

struct PageBatch {
    int64_t seq = 0;
    std::string data;

    // None for text that is not such an envelope or carries another launch's nonce.
    static std::optional<PageBatch> Decode(const std::string& message, const std::string& nonce);
};

} // namespace Morrowgate::KestroCasino
