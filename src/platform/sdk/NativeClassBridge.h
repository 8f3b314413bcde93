#pragma once
// The platform's bridge to native classes (on a phone, the Java side), as a stand-in: a class is
// opened by its fully qualified name and its static methods are called with plain arguments
// (null, booleans, 64-bit integers, texts). Each call is recorded in order (see SdkRecorder;
// outbox "native-bridge-outbox.jsonl"): "openClass" and "releaseClass" with the class name, and
// every static call under its method name with its arguments. A text-returning call answers
// what a test or script set for it, else an empty text. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/SdkRecorder.h"
#include "platform/sdk/SdkValue.h"

namespace Platform::Sdk {

class NativeClassBridge {
public:
    // An open class. Destroying it releases it.
    class ClassRef {
    public:
        explicit ClassRef(std::string className);
        ~ClassRef();
        ClassRef(const ClassRef&) = delete;
        ClassRef& operator=(const ClassRef&) = delete;

        const std::string& ClassName() const { return className_; }
        // args: a JSON array, one element per argument.
        void CallStatic(const std::string& method, SdkValue args = SdkValue::array()) const;
        std::string CallStaticText(const std::string& method, SdkValue args = SdkValue::array()) const;

    private:
        std::string className_;
    };

    NativeClassBridge() = delete;

    static std::unique_ptr<ClassRef> OpenClass(const std::string& className);

    // What a text-returning static method of the class answers from now on.
    static void SetStaticTextAnswer(const std::string& className, const std::string& method, std::string answer);

    static SdkRecorder& Recorder();
    // Forgets the answers and the recorded calls (the outbox file stays).
    static void Reset();
};

} // namespace Platform::Sdk
