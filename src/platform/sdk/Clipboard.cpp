/*
 * Keeps the written texts in one process-wide list whose last element is the current text, so
 * clearing the list also empties the clipboard.
 */
#include "platform/sdk/Clipboard.h"

namespace Platform::Sdk::Clipboard {
namespace {
std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
}
} // namespace

void SetText(const std::string& text) { Texts().push_back(text); }
std::string Text() { return Texts().empty() ? std::string() : Texts().back(); }
const std::vector<std::string>& Written() { return Texts(); }
void Clear() { Texts().clear(); }

} // namespace Platform::Sdk::Clipboard
