// The profile dialogs' readers of text from the player and the server: the mail-address check,
// the nickname check and the start date of the profile. Each may refuse any text; what it accepts
// keeps its promise.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "platform/net/MailAddress.h"
#include "ui/profile/NicknameText.h"
#include "ui/profile/PlayerProfileDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    auto hasByte = [&](auto predicate) { return std::any_of(text.begin(), text.end(), predicate); };
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };

    if (Platform::Net::MailAddress::IsPlainAddress(text)) {
        Fuzz::Check(text.size() <= Platform::Net::MailAddress::kMaxLength, "an address past the length limit");
        Fuzz::Check(text.find('@') != std::string_view::npos, "an address without an at sign");
        Fuzz::Check(!hasByte(control) && !hasByte([](char c) { return c == ' ' || c == '<' || c == '>' || c == '"'; }),
                    "an address with a display name, quotes or white space");
    }

    const std::size_t characters = NicknameText::CharacterCount(text);
    Fuzz::Check(characters <= text.size(), "more characters than bytes");
    if (NicknameText::IsSendable(text)) {
        Fuzz::Check(characters <= NicknameText::kMaxCharacters, "a nickname past the limit");
        Fuzz::Check(!hasByte(control), "a nickname with a control character");
    }

    for (int offset : {-14 * 60, 0, 14 * 60}) {
        const std::string shown = PlayerProfileDialog::StartedText(std::string(text), offset);
        Fuzz::Check(shown.empty() || (shown.size() == 18 && shown.rfind("Started ", 0) == 0 && shown[10] == '/' &&
                                      shown[13] == '/'),
                    "a start date not in day/month/year");
    }
    return 0;
}
