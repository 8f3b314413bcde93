/*
 * Checks that the exception kinds keep their exact text, can be caught as OstrelException or
 * std::runtime_error, and stay distinct from one another.
 */
#include "framework/exceptions/Exceptions.h"

#include <gtest/gtest.h>

namespace Ostrel::Exceptions {
namespace {

// Throws E but catches the base by reference, as general handlers do. The dynamic_cast then shows
// that the caught object is still an E and was not sliced.
template <class E>
void ExpectCarriesText(const char* text) {
    try {
        throw E(text);
    } catch (const OstrelException& e) {
        EXPECT_STREQ(e.what(), text);
        EXPECT_NE(dynamic_cast<const E*>(&e), nullptr);
    }
}

TEST(ExceptionsTest, EachKindCarriesItsExactTextAndSharesTheBase) {
    ExpectCarriesText<ArgumentException>("Key must be of length 32");
    ExpectCarriesText<InvalidOperationException>("Ostrel has already been initialized");
    ExpectCarriesText<InvalidDataException>("Decryption fail. Verification failed.");
    ExpectCarriesText<NotSupportedException>("not here");
    ExpectCarriesText<NotImplementedException>("Failed to detect customer service adaptor.");
    ExpectCarriesText<InvalidCastException>("wrong options");
    ExpectCarriesText<InvalidProgramException>("FIXME: expired");
}

TEST(ExceptionsTest, KindsAreDistinctAndAreRuntimeErrors) {
    EXPECT_THROW(throw InvalidDataException("x"), std::runtime_error);
    bool caughtAsArgument = false;
    try {
        // Handlers are tried in order, so the first would take this exception if
        // InvalidDataException derived from ArgumentException; reaching the second leaves the flag
        // false.
        throw InvalidDataException("x");
    } catch (const ArgumentException&) {
        caughtAsArgument = true;
    } catch (const OstrelException&) {
    }
    EXPECT_FALSE(caughtAsArgument);
}

} // namespace
} // namespace Ostrel::Exceptions
