/*
 * Converts dialog names to text and back through one table built from the same list as the
 * enumeration, so a table position equals the enumerator's value.
 */
#include "ui/dialogs/DialogName.h"

#include <array>
#include <string>

namespace Morrowgate::KestroCasino {
namespace {

constexpr std::array<std::string_view, kDialogNameCount> kNames{
#define KESTRO_DIALOG_TEXT(name) #name,
    KESTRO_DIALOG_NAMES(KESTRO_DIALOG_TEXT)
#undef KESTRO_DIALOG_TEXT
};

} // namespace

std::string_view ToString(DialogName name) {
    int index = static_cast<int>(name);
    // Value 1 gives "STORE"; with 41 names, 41 or a negative value falls through to its number.
    if (index >= 0 && index < kDialogNameCount) return kNames[static_cast<size_t>(index)];
    // Kept for the lifetime of the process so the view stays valid.
    static thread_local std::string number;
    number = std::to_string(index);
    return number;
}

std::optional<DialogName> DialogNameFromString(std::string_view text) {
    // The comparison is case-sensitive, so "store" finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<DialogName>(i);
    return std::nullopt;
}

} // namespace Morrowgate::KestroCasino
