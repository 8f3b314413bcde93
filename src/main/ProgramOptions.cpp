/*
 * Turns the program's arguments into a ParseResult and builds the help text. ParseOptions walks
 * the list from left to right and stops at the first mistake; the options read before it stay set,
 * so a caller must look at error before using them. UsageText joins the fixed option list with the
 * commands ScriptDriver holds at the moment of the call.
 */
#include "main/ProgramOptions.h"

#include <cmath>

#include "framework/text/InvariantParse.h"
#include "main/ScriptDriver.h"

namespace Kestro {
namespace {

using Ostrel::Text::InvariantParse;

// The type of out picks the overload; out keeps its old value when the text does not parse.
bool ParseNumber(const std::string& text, long long& out) {
    auto value = InvariantParse::Integer<long long>(text, InvariantParse::IntegerStyle::Exact);
    if (value) out = *value;
    return value.has_value();
}

bool ParseNumber(const std::string& text, double& out) {
    auto value = InvariantParse::Double(text, InvariantParse::FloatStyle::Exact);
    if (value) out = *value;
    return value.has_value();
}

} // namespace

std::string UsageText() {
    return "usage: kestro [options]\n"
           "  --config FILE     configuration asset to boot with (default: the built-in OstrelConfig)\n"
           "  --data-dir DIR    app data folder (stored settings, logs)\n"
           "  --ca-file FILE    trust the certificate authorities in this PEM file instead of the\n"
           "                    system's, for HTTP and the live socket\n"
           "  --test-hosts FILE the browser serves the test host names (*.example.test) from the\n"
           "                    loopback address and accepts the certificate in this PEM file for them\n"
           "  --frames N        quit after N frames\n"
           "  --seconds S       quit after S seconds of real time\n"
           "  --script FILE     drive the client from a script, one command per line (below);\n"
           "                    blank lines and lines starting with # are skipped\n"
           "  --help            show this text\n"
           "Runs 60 frames per second until the client quits or a limit is reached. Exit code 0 on a\n"
           "clean quit, 1 when the client cannot start (its setup, boot or configuration fails),\n"
           "2 for a command line or script it does not understand.\n"
           "\n"
           "Script commands, by area:\n" +
           ScriptDriver::CommandsHelp();
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    auto& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own step goes on
        // behind the value: for "--frames 60" at index 0 it reads index 1 and the loop resumes at
        // 2. The next argument is taken whatever it looks like, so "--config --help" names a file
        // "--help".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake later in the line still sets error.
            o.help = true;
        } else if (a == "--config") {
            if (!value(o.configFile)) return result;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return result;
        } else if (a == "--ca-file") {
            if (!value(o.caFile)) return result;
        } else if (a == "--test-hosts") {
            if (!value(o.testHostsCert)) return result;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return result;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return result;
            if (!ParseNumber(v, n) || n < 0) {
                result.error = "--frames needs a whole number, not " + v;
                return result;
            }
            // Zero is a valid limit and differs from leaving the option out, which keeps the
            // optional empty. When an option is repeated, the last value wins.
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return result;
            // The sign test alone would let NaN and positive infinity through, since neither
            // compares as less than 0.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                result.error = "--seconds needs a number of seconds, not " + v;
                return result;
            }
            o.seconds = s;
        } else {
            result.error = "unknown option " + a;
            return result;
        }
    }
    return result;
}

} // namespace Kestro
