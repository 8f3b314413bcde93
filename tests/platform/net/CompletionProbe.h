#pragma once
// Collects HTTP completions from any thread and lets a test wait for them, bounded.
#include "platform/net/HttpClient.h"
#include "support/CallbackProbe.h"

namespace NetTest {

using CompletionProbe = TestSupport::CallbackProbe<Platform::Net::HttpResponse>;

} // namespace NetTest
