/*
 * Parses a script into a list of commands and runs them across frames. Areas of the program first
 * register their words in a shared table, which Parse uses to accept a word, Advance to find its
 * handler, and the help to list it. Advance is called again and again: it first settles a running
 * wait or an unfinished step, then runs commands until one has to wait, so quick commands share a
 * frame. A timed-out step prints its message and the script goes on.
 */
#include "main/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "framework/text/InvariantParse.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/TreeDump.h"
#include "server/api/StoreAPI.h"

namespace Kestro {
namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A wait that is not a finite number, or a frame count beyond what a frame counter holds, would
// never end.
bool ToNumber(const std::string& text, double& out) {
    auto value = Ostrel::Text::InvariantParse::Double(text, Ostrel::Text::InvariantParse::FloatStyle::Exact);
    // The upper bound leaves room to add the current frame count to the amount without
    // overflowing, and keeps the later cast to long long in range.
    if (!value || *value < 0 || *value >= static_cast<double>(std::numeric_limits<long long>::max() / 2)) return false;
    out = *value;
    return true;
}

struct Registered {
    ScriptDriver::Extension run;
    ScriptDriver::Echo echo;
    ScriptDriver::Help help;
    size_t order = 0; // when the word was first registered, which is where the help lists it
};

// Built on first use, so words can be registered at any point of the start-up. Entries are added
// or replaced but not removed, which the order numbers and the lookup in Advance rely on.
std::map<std::string, Registered>& Extensions() {
    static std::map<std::string, Registered> extensions;
    return extensions;
}

// The words Parse itself knows.
const std::vector<std::pair<std::string, ScriptDriver::Help>>& BuiltIns() {
    static const std::vector<std::pair<std::string, ScriptDriver::Help>> builtIns = {
        {"wait", {"Script", {{"N", "let N frames pass"}, {"Ss", "let S seconds pass (wait 1.5s)"}}}},
        {"tap", {"Script", {{"PATH", "tap the active object Root/Child/..."}}}},
        {"dump", {"Script", {{"", "print the visible object tree"}}}},
        {"print", {"Script", {{"TEXT", "print TEXT"}}}},
        {"quit", {"Script", {{"", "quit the client"}}}},
    };
    return builtIns;
}

// The words in the order the help lists them, each with its help (none: undocumented).
std::vector<std::pair<std::string, const ScriptDriver::Help*>> Listed() {
    // The help pointers lead into the two static tables, so they stay valid after this vector is
    // gone.
    std::vector<std::pair<std::string, const ScriptDriver::Help*>> words;
    for (const auto& [word, help] : BuiltIns()) words.emplace_back(word, &help);
    std::vector<const std::pair<const std::string, Registered>*> registered;
    for (const auto& entry : Extensions()) registered.push_back(&entry);
    // The map is sorted by word, so the order of registration has to be restored here.
    std::sort(registered.begin(), registered.end(),
              [](const auto* a, const auto* b) { return a->second.order < b->second.order; });
    for (const auto* entry : registered) words.emplace_back(entry->first, &entry->second.help);
    return words;
}

} // namespace

void ScriptDriver::RegisterExtension(const std::string& word, Help help, Extension extension, Echo echo) {
    auto& extensions = Extensions();
    auto known = extensions.find(word);
    // A new word takes the table's size as its number: 0 for the first, 1 for the second. A word
    // registered again gets a new handler, echo and help but keeps its place in the list.
    const size_t order = known != extensions.end() ? known->second.order : extensions.size();
    extensions[word] = Registered{std::move(extension), std::move(echo), std::move(help), order};
}

void ScriptDriver::RegisterExtension(const std::string& word, Extension extension, Echo echo) {
    RegisterExtension(word, Help{}, std::move(extension), std::move(echo));
}

std::vector<std::string> ScriptDriver::Words() {
    std::vector<std::string> words;
    for (const auto& [word, help] : Listed()) words.push_back(word);
    return words;
}

std::vector<ScriptDriver::Form> ScriptDriver::FormsOf(const std::string& word) {
    for (const auto& [listed, help] : Listed())
        if (listed == word) return help->forms;
    return {};
}

std::string ScriptDriver::CommandsHelp() {
    // Longer forms count as 40 characters, so one long form does not push every description far to
    // the right.
    constexpr size_t kWidest = 40;
    const auto words = Listed();
    // Groups in the order their first word is listed.
    std::vector<std::string> groups;
    size_t width = 0;
    for (const auto& [word, help] : words) {
        const std::string group = help->group.empty() ? "Undocumented" : help->group;
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
        for (const auto& form : help->forms)
            width = std::max(width, std::min(kWidest, word.size() + 1 + form.arguments.size()));
    }
    std::string out;
    for (const auto& group : groups) {
        out += "  " + group + ":\n";
        for (const auto& [word, help] : words) {
            // Going through all words for each group brings a group together even when its words
            // were registered far apart.
            if ((help->group.empty() ? "Undocumented" : help->group) != group) continue;
            std::vector<Form> forms = help->forms;
            if (forms.empty()) forms.push_back({"...", "(no help registered)"});
            for (const auto& form : forms) {
                std::string line = "    " + word + (form.arguments.empty() ? "" : " " + form.arguments);
                // Descriptions start at column width + 6. With a width of 40, "    tap PATH" has
                // 12 characters and gets 34 spaces, to reach 46; a line over 44 characters moves
                // its description to the next line, behind 46 spaces. At least two spaces thus
                // separate the two.
                if (line.size() > width + 4) line += "\n" + std::string(width + 6, ' ');
                else line.append(width + 6 - line.size(), ' ');
                out += line + form.does + "\n";
            }
        }
    }
    return out;
}

ScriptDriver::Echo ScriptDriver::SecretAfter(const std::string& verb) {
    return [verb](const std::string& args) {
        std::istringstream in(args);
        std::string first, secret, rest;
        in >> first >> secret;
        // Other verbs, or the verb with nothing after it, are shown as written.
        if (first != verb || secret.empty()) return args;
        // The rest keeps its leading space, so it is appended without another: "VERB SECRET 3"
        // leaves " 3" here.
        std::getline(in, rest);
        return first + " " + Ostrel::GameHub::GameService::StoreAPI::ShortenedId(secret) + rest;
    };
}

bool ScriptDriver::Parse(const std::string& text, ScriptDriver& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // Starts from a fresh driver, so nothing of an earlier script or its waits remains. After an
    // error it holds the commands before the bad line, so the result must be checked before
    // running it.
    out = ScriptDriver{};
    while (std::getline(in, raw)) {
        ++line;
        std::string l = Trim(raw);
        if (l.empty() || l[0] == '#') continue;
        auto space = l.find(' ');
        std::string word = l.substr(0, space);
        std::string rest = space == std::string::npos ? std::string{} : Trim(l.substr(space + 1));
        // The kind is a placeholder; each branch that goes on to the push below sets its own.
        Command c{Kind::Quit, word, rest, 0, line};
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(line) + ": " + why;
            return false;
        };
        if (word == "wait") {
            // A trailing s makes it seconds: "1.5s" gives the number 1.5 and WaitSeconds, "30"
            // gives WaitFrames.
            bool seconds = !rest.empty() && rest.back() == 's';
            std::string number = seconds ? rest.substr(0, rest.size() - 1) : rest;
            if (!ToNumber(number, c.amount)) return fail("wait needs a number of frames or seconds (wait 30, wait 1.5s)");
            c.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
        } else if (word == "tap") {
            if (rest.empty()) return fail("tap needs an object path");
            c.kind = Kind::Tap;
        } else if (word == "dump") {
            c.kind = Kind::Dump;
        } else if (word == "print") {
            c.kind = Kind::Print;
        } else if (word == "quit") {
            c.kind = Kind::Quit;
        } else if (Extensions().count(word)) {
            // Tested after the built-in words, so an extension registered under one of those is
            // not reached from a script.
            c.kind = Kind::Extension;
        } else {
            return fail("unknown command " + word);
        }
        out.commands_.push_back(std::move(c));
    }
    return true;
}

bool ScriptDriver::Advance(Platform::Engine& engine, const Output& output) {
    if (waiting_) {
        // Both limits are tested, but a wait uses one and sets the other to 0, which is already
        // met.
        if (engine.FrameCount() < untilFrame_ || engine.RealTimeSinceStart() < untilSeconds_) return true;
        waiting_ = false;
    }
    if (pending_.doneWhen) {
        // The condition is asked before the clock, so something that happens in the very last
        // frame still counts as done.
        if (!pending_.doneWhen()) {
            if (engine.RealTimeSinceStart() < pendingDeadline_) return true;
            output(pending_.onTimeout);
        }
        // An empty step marks that nothing is pending, which Finished also reads, and releases
        // what the condition captured.
        pending_ = Step{};
    }
    while (next_ < commands_.size()) {
        // Moves on before running the command, so the call after a wait resumes with the next one.
        const Command& c = commands_[next_++];
        switch (c.kind) {
        case Kind::WaitFrames:
            waiting_ = true;
            // The cast drops a fraction: "wait 1.5" without the s lasts one frame.
            untilFrame_ = engine.FrameCount() + static_cast<long long>(c.amount);
            untilSeconds_ = 0;
            return true;
        case Kind::WaitSeconds:
            waiting_ = true;
            untilFrame_ = 0;
            untilSeconds_ = engine.RealTimeSinceStart() + c.amount;
            return true;
        case Kind::Tap:
            output(Platform::UI::Input::TapPath(engine, c.text) ? "> tap " + c.text
                                                            : "> tap " + c.text + " (nothing to tap there)");
            break;
        case Kind::Dump:
            output("> visible objects\n" + Platform::TreeDump::Visible(engine));
            break;
        case Kind::Print:
            output(c.text);
            break;
        case Kind::Quit:
            output("> quit");
            engine.Quit();
            // Ends the run here even when commands follow the quit.
            return false;
        case Kind::Extension: {
            // The lookup succeeds because Parse accepted just registered words. It happens when
            // the command is reached, so a handler replaced since parsing is the one that runs.
            const Registered& extension = Extensions().at(c.word);
            // The echo changes the transcript alone; the handler below gets the full text.
            std::string shown = extension.echo ? extension.echo(c.text) : c.text;
            output("> " + c.word + (shown.empty() ? "" : " " + shown));
            Step step = extension.run(c.text, output);
            // A step that is already done costs no frame; the loop goes straight to the next
            // command.
            if (step.doneWhen && !step.doneWhen()) {
                pending_ = std::move(step);
                pendingDeadline_ = engine.RealTimeSinceStart() + pending_.timeoutSeconds;
                return true;
            }
            break;
        }
        }
    }
    return false;
}

std::optional<double> ScriptTimeLimit(const std::string& text, std::string_view area, const ScriptDriver::Output& output) {
    auto parsed = Ostrel::Text::InvariantParse::Double(text, Ostrel::Text::InvariantParse::FloatStyle::Exact);
    // Zero is refused here, though the wait command accepts it.
    if (parsed && *parsed > 0) return parsed;
    output("  " + std::string(area) + ": not a time limit: " + text);
    return std::nullopt;
}

} // namespace Kestro
