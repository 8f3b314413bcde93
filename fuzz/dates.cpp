// Date and time texts from outside (the server's unlock dates, end times and clock, the stored
// times) through every reader of them, at the widest local offsets. A reader may refuse any
// text, but what it accepts is a time of the clock, and the round-trip form it reads writes back
// to the same instant. The sanitizers watch the arithmetic.
#include <chrono>
#include <string>

#include "FuzzSupport.h"
#include "analytics/AnalyticsValues.h"
#include "framework/core/ClockTime.h"
#include "framework/text/InvariantFormat.h"
#include "lobby/catalogue/CatalogueDates.h"

namespace {

using namespace std::chrono;
using Ostrel::Core::ClockTime;
using Ostrel::Text::InvariantFormat;

// The clock of a test run, near the present.
const system_clock::time_point kNow = system_clock::time_point(seconds(1798243200));

void CheckReadsBack(const std::optional<system_clock::time_point>& time, std::string_view what) {
    if (!time) return;
    // Every reader keeps whole ticks of the round-trip form, so nothing is lost on the way.
    Fuzz::Check(InvariantFormat::ParseRoundTrip(InvariantFormat::RoundTrip(*time)) == time, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    CheckReadsBack(InvariantFormat::ParseRoundTrip(text), "a round-trip time does not read back");
    for (int offset : {-14 * 60, -60, 0, 60, 14 * 60}) {
        CheckReadsBack(InvariantFormat::ParseRoundTrip(text, minutes(offset)), "a zone-less time does not read back");
        CheckReadsBack(Morrowgate::KestroCasino::CatalogueDates::Parse(text, minutes(offset)),
                       "a catalogue date does not read back");
        if (auto wall = InvariantFormat::ParseGeneralDateTime(text))
            CheckReadsBack(ClockTime::FromLocal(*wall, minutes(offset)), "a general-pattern time does not read back");
    }
    if (auto time = Morrowgate::KestroCasino::Analytics::ParseInvariantDateTime(text)) {
        CheckReadsBack(time, "an analytics date does not read back");
        if (auto since = ClockTime::Difference(kNow, *time)) ClockTime::Subtract(kNow, *since);
    }
    Morrowgate::KestroCasino::Analytics::CreationSeconds(text);
    Morrowgate::KestroCasino::Analytics::DaysSince(text, kNow);
    return 0;
}
