// The encryption envelope of stored values: Base64 text and raw envelopes from outside are opened
// with a fixed key. Refusal is InvalidDataException only; nothing forged opens. The input's
// bytes, sealed with an IV taken from the input, open again to themselves.
#include <array>
#include <exception>
#include <vector>

#include "FuzzSupport.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/exceptions/Exceptions.h"

namespace {

using Ostrel::Cryptography::EncryptUtils;
using Ostrel::Exceptions::InvalidDataException;

constexpr std::array<std::uint8_t, EncryptUtils::KEY_LENGTH> kKey = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

template <class Open>
void MustRefuseCleanly(Open open, const char* what) {
    try {
        open();
    } catch (const InvalidDataException&) {
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string(what) + " raised something other than InvalidDataException: " + error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    const EncryptUtils::ByteView key(kKey);
    const EncryptUtils::ByteView bytes(data, size);
    MustRefuseCleanly([&] { EncryptUtils::DecryptTextAES(text, key); }, "opening Base64 text");
    MustRefuseCleanly([&] { EncryptUtils::DecryptAES(bytes, key); }, "opening an envelope");

    if (size >= EncryptUtils::IV_LENGTH) {
        const EncryptUtils::ByteView iv = bytes.first(EncryptUtils::IV_LENGTH);
        const EncryptUtils::ByteView plain = bytes.subspan(EncryptUtils::IV_LENGTH);
        auto sealed = EncryptUtils::EncryptAES(plain, key, iv);
        auto opened = EncryptUtils::DecryptAES(sealed, key);
        Fuzz::Check(std::vector<std::uint8_t>(plain.begin(), plain.end()) == opened,
                    "a sealed envelope does not open to what was sealed");
        // One flipped bit anywhere must be refused.
        sealed[plain.size() % sealed.size()] ^= 0x01;
        bool refused = false;
        try {
            EncryptUtils::DecryptAES(sealed, key);
        } catch (const InvalidDataException&) {
            refused = true;
        }
        Fuzz::Check(refused, "an envelope with a flipped bit opened");
    }
    return 0;
}
