/*
 * Keeps one instant as text in the local settings, writing it in the round-trip form and
 * converting an older zone-less text in place once it has been read successfully.
 */
#include "lobby/catalogue/SpotlightAccessed.h"

#include "framework/text/InvariantFormat.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "platform/storage/LocalSettings.h"

namespace Morrowgate::KestroCasino::SpotlightAccessed {

using Ostrel::Text::InvariantFormat;

void Write(std::chrono::system_clock::time_point utcNow) {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings) return;
    settings->SetString(KEY, InvariantFormat::RoundTrip(utcNow));
    settings->Save();
}

Stored Read(std::chrono::minutes localOffset) {
    Stored stored;
    auto* settings = Platform::LocalSettings::Current();
    if (!settings || !settings->HasKey(KEY)) return stored;
    // Set before the parse, so present with an empty time means a text that could not be read;
    // such a text stays stored as it is.
    stored.present = true;
    stored.text = settings->GetString(KEY);
    stored.time = CatalogueDates::Parse(stored.text, localOffset);
    // Only a UTC text names its instant whatever the zone; anything else read now is pinned down.
    const bool utcForm = !stored.text.empty() && stored.text.back() == 'Z';
    if (stored.time && !utcForm) {
        settings->SetString(KEY, InvariantFormat::RoundTrip(*stored.time));
        settings->Save();
    }
    return stored;
}

} // namespace Morrowgate::KestroCasino::SpotlightAccessed
