#include "main/SdkCommands.h"

#include <sstream>

#include "main/HelpCentreCommands.h"
#include "main/ScriptDriver.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/HeadlessAdMediation.h"
#include "platform/sdk/HelpCentre.h"
#include "platform/sdk/LeanplumSdk.h"
#include "platform/sdk/NativeClassBridge.h"
#include "platform/sdk/SystemBrowser.h"

namespace Kestro {
namespace {

// Prints names joined by ", " and just the outbox's file name, without its folder. A recorder with
// no names shows "nothing".
void ListCalls(const std::string& service, const Platform::Sdk::SdkRecorder& recorder,
               const ScriptDriver::Output& output) {
    std::string names;
    for (const auto& name : recorder.MethodNames()) names += (names.empty() ? "" : ", ") + name;
    output("  " + service + " (" + recorder.OutboxPath().filename().string() + "): " +
           (names.empty() ? std::string("nothing") : names));
}

// The page, then the query's keys without their values: a query can carry the player's details.
std::string Redacted(const std::string& address) {
    // For "page?a=1&b=2#top" this yields "page?a=...&b=...". An address without '?' comes back
    // whole.
    auto mark = address.find('?');
    if (mark == std::string::npos) return address;
    std::string keys;
    size_t start = mark + 1;
    // The bound is <= because a query ending in '&' leaves start equal to size(), where substr()
    // still gives an empty string; one past that it would throw.
    while (start <= address.size()) {
        size_t end = address.find_first_of("&#", start);
        std::string pair = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty pairs, as in "a=1&&b=2", are skipped, so no bare separator is printed.
        if (!pair.empty()) keys += (keys.empty() ? "" : "&") + pair.substr(0, pair.find('=')) + "=...";
        // A '#' ends the query, so the fragment after it is dropped.
        if (end == std::string::npos || address[end] == '#') break;
        start = end + 1;
    }
    return address.substr(0, mark) + "?" + keys;
}

ScriptDriver::Step Sdk(const std::string& args, const ScriptDriver::Output& output) {
    using Platform::Sdk::LeanplumSdk;
    std::istringstream in(args);
    std::string verb, rest;
    in >> verb;
    // Skipping blanks first and then reading the whole line lets a message context hold spaces.
    // With nothing left, rest stays empty.
    std::getline(in >> std::ws, rest);
    if (verb == "calls") {
        ListCalls("publisher analytics", Platform::Sdk::NativeClassBridge::Recorder(), output);
        ListCalls("attribution", Platform::Sdk::AdjustSdk::Recorder(), output);
        ListCalls("marketing", LeanplumSdk::Recorder(), output);
        ListCalls("help centre", Platform::Sdk::HelpCentre::Recorder(), output);
        // The cast gives null when there is no mediation or another kind is in use, and the advert
        // line is then left out.
        if (auto* ads = dynamic_cast<Platform::Sdk::HeadlessAdMediation*>(Platform::Sdk::AdMediation::Current().get()))
            ListCalls("advert mediation", ads->Recorder(), output);
    } else if (verb == "help-centre") {
        return HelpCentreCommand(rest, output);
    } else if (verb == "browser") {
        const auto& opened = Platform::Sdk::SystemBrowser::OpenedAddresses();
        if (opened.empty()) output("  browser: nothing opened");
        for (const auto& address : opened) output("  browser: " + Redacted(address));
        // Clearing has to follow the loop, which reads the list.
        Platform::Sdk::SystemBrowser::Clear();
    } else if (verb == "clipboard") {
        const auto& written = Platform::Sdk::Clipboard::Written();
        // The empty check guards back(), which has no defined result on an empty list.
        output(written.empty() ? std::string("  clipboard: nothing written") : "  clipboard: " + written.back());
    } else if (verb == "marketing-start" && (rest == "ok" || rest == "fail")) {
        int heard = LeanplumSdk::RaiseStartResponse(rest == "ok");
        output("  marketing start notice (" + rest + ") heard by " + std::to_string(heard) + " handler(s)");
    } else if (verb == "marketing-message" && !rest.empty()) {
        int heard = LeanplumSdk::RaiseMessageDisplayed(rest);
        output("  marketing message notice heard by " + std::to_string(heard) + " handler(s)");
    } else {
        output("  usage: sdk calls | sdk browser | sdk clipboard | sdk marketing-start ok|fail | "
               "sdk marketing-message CONTEXT | sdk help-centre [start [initialised|failed|never] | open]");
    }
    return {};
}

} // namespace

void RegisterSdkScriptCommands() {
    ScriptDriver::RegisterExtension(
        "sdk",
        {"SDK stand-ins",
         {{"calls", "list what each SDK stand-in was asked"},
          {"browser", "print and forget the addresses opened in the system browser"},
          {"clipboard", "print the text last written to the clipboard"},
          {"marketing-start ok|fail", "the marketing SDK reports its start"},
          {"marketing-message CONTEXT", "the marketing SDK reports a message shown"},
          {"help-centre", "print the help centre's state and calls"},
          {"help-centre start [initialised|failed|never]",
           "start the open settings dialog's help centre, ending as told"},
          {"help-centre open", "open support from the settings dialog"}}},
        Sdk);
}

} // namespace Kestro
