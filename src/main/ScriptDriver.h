#pragma once
// Drives the running client from a small script (see UsageText): waits, taps, tree dumps.
// Advanced once per frame by the frame loop, on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
}

namespace Kestro {

class ScriptDriver {
public:
    using Output = std::function<void(const std::string&)>;

    // A command of another area ("request", "socket"): it runs when reached and may ask the
    // script to wait until something has happened, within a time limit.
    struct Step {
        std::function<bool()> doneWhen; // empty: go on at once
        double timeoutSeconds = 10;
        std::string onTimeout = "(no answer in time)";
    };
    using Extension = std::function<Step(const std::string& args, const Output& output)>;
    // How a command's arguments appear in the transcript; empty: as written.
    using Echo = std::function<std::string(const std::string& args)>;
    // What a word takes, for the program's help: its area, and each form of its arguments
    // ("open|close DIALOG_NAME") with what it does.
    struct Form {
        std::string arguments;
        std::string does;
    };
    struct Help {
        std::string group;
        std::vector<Form> forms;
    };
    // Words must be registered before a script that uses them is parsed. The help registered
    // with a word is what --help lists for it, so the list holds exactly the words the parser
    // knows; a word registered without help is listed as undocumented.
    static void RegisterExtension(const std::string& word, Help help, Extension extension, Echo echo = {});
    static void RegisterExtension(const std::string& word, Extension extension, Echo echo = {});
    // Every command, built-in and registered, grouped by area, one line per form.
    static std::string CommandsHelp();
    // The built-in words and the registered ones, in the order the help lists them.
    static std::vector<std::string> Words();
    // The forms listed for a word; empty for an unknown or undocumented one.
    static std::vector<Form> FormsOf(const std::string& word);
    // An echo for "VERB SECRET ...": the word after `verb` is shortened as the log lines do.
    static Echo SecretAfter(const std::string& verb);

    // Parses the whole script first, so a mistake is reported before anything runs.
    static bool Parse(const std::string& text, ScriptDriver& out, std::string& error);

    // Runs commands until one waits or the script ends. Returns false once the script has ended.
    bool Advance(Platform::Engine& engine, const Output& output);
    bool Finished() const { return next_ >= commands_.size() && !waiting_ && !pending_.doneWhen; }

private:
    enum class Kind { WaitFrames, WaitSeconds, Tap, Dump, Print, Quit, Extension };
    struct Command {
        Kind kind;
        std::string word;
        std::string text;
        double amount = 0;
        int line = 0;
    };
    std::vector<Command> commands_;
    size_t next_ = 0;
    bool waiting_ = false;
    long long untilFrame_ = 0;
    double untilSeconds_ = 0;
    Step pending_;
    double pendingDeadline_ = 0;
};

// A command's time limit: the text as a positive number of seconds in the invariant form, or none
// after printing "  AREA: not a time limit: TEXT".
std::optional<double> ScriptTimeLimit(const std::string& text, std::string_view area, const ScriptDriver::Output& output);

} // namespace Kestro
