/*
 * Records the opening, static calls and release of named classes, and answers text calls from a
 * table filled beforehand. Answers live in one process-wide map under a mutex, so they apply to
 * every ClassRef of that class name, including those already open.
 */
#include "platform/sdk/NativeClassBridge.h"

#include <map>
#include <mutex>

namespace Platform::Sdk {
namespace {

struct Answers {
    std::mutex mutex;
    // Keyed by class name and then method, so the same method name on two classes can have
    // different answers.
    std::map<std::pair<std::string, std::string>, std::string> text;
};

Answers& TheAnswers() {
    static Answers answers;
    return answers;
}

} // namespace

NativeClassBridge::ClassRef::ClassRef(std::string className) : className_(std::move(className)) {}

// OpenClass records the opening, not the constructor, so a ClassRef made directly leaves a release
// without an opening.
NativeClassBridge::ClassRef::~ClassRef() { Recorder().Record("releaseClass", {className_}); }

void NativeClassBridge::ClassRef::CallStatic(const std::string& method, SdkValue args) const {
    Recorder().Record(method, std::move(args));
}

std::string NativeClassBridge::ClassRef::CallStaticText(const std::string& method, SdkValue args) const {
    // Recorded before the lookup, so a call with no answer set still appears in the record.
    Recorder().Record(method, std::move(args));
    auto& a = TheAnswers();
    std::lock_guard lock(a.mutex);
    auto it = a.text.find({className_, method});
    return it == a.text.end() ? std::string() : it->second;
}

std::unique_ptr<NativeClassBridge::ClassRef> NativeClassBridge::OpenClass(const std::string& className) {
    Recorder().Record("openClass", {className});
    return std::make_unique<ClassRef>(className);
}

void NativeClassBridge::SetStaticTextAnswer(const std::string& className, const std::string& method,
                                            std::string answer) {
    auto& a = TheAnswers();
    std::lock_guard lock(a.mutex);
    // Setting an answer for the same pair again replaces the earlier one.
    a.text[{className, method}] = std::move(answer);
}

SdkRecorder& NativeClassBridge::Recorder() {
    static SdkRecorder recorder("native-bridge-outbox.jsonl");
    return recorder;
}

void NativeClassBridge::Reset() {
    {
        auto& a = TheAnswers();
        std::lock_guard lock(a.mutex);
        a.text.clear();
    }
    Recorder().Clear();
}

} // namespace Platform::Sdk
