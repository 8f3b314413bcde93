#pragma once
// The system clipboard stand-in: keeps the last text written and every text in order, for
// tests and the transcript. Main thread only.
#include <string>
#include <vector>

namespace Platform::Sdk::Clipboard {

void SetText(const std::string& text);
// The last text written; "" before any.
std::string Text();
const std::vector<std::string>& Written();
void Clear();

} // namespace Platform::Sdk::Clipboard
