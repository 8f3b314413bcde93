#pragma once
// A purchase's store receipt as the analytics providers receive it. The receipt and its
// signature are secrets: they go to the services, never to a log line. Plain values.
#include <optional>
#include <string>

namespace Ostrel::Analytics {

struct PurchaseReceiptInfo {
    std::optional<std::string> TransactionId;
    std::optional<std::string> Receipt;
    std::optional<std::string> ReceiptSignature;
};

} // namespace Ostrel::Analytics
