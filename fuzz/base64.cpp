// Base64 text from outside (stored values, envelopes). Strict decoding: what decodes encodes to
// text of the same length that decodes to the same bytes; the input's own bytes survive a trip.
#include <vector>

#include "FuzzSupport.h"
#include "framework/cryptography/Base64.h"

using Ostrel::Cryptography::Base64;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    if (auto bytes = Base64::Decode(text)) {
        Fuzz::Check(text.size() % 4 == 0, "Base64 text of a length that is not a multiple of four decoded");
        const std::string encoded = Base64::Encode(*bytes);
        Fuzz::Check(encoded.size() == text.size(), "decoded Base64 encodes to text of another length");
        Fuzz::Check(Base64::Decode(encoded) == bytes, "decoded Base64 does not survive encoding again");
    }
    std::vector<std::uint8_t> raw(data, data + size);
    Fuzz::Check(Base64::Decode(Base64::Encode(raw)) == raw, "bytes do not survive Base64 encoding");
    return 0;
}
