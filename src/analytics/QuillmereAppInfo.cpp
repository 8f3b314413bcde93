/*
 * Builds the start-up record of ids, stopping with an exception that names the first required id
 * found absent.
 */
#include "analytics/QuillmereAppInfo.h"

#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Plugins {
namespace {

std::string Required(std::optional<std::string> value, const char* name) {
    // An empty string passes; only a missing value is refused.
    if (!value) throw Exceptions::ArgumentException(std::string(name) + " is null");
    return std::move(*value);
}

} // namespace

// Members initialise in declaration order, which sets the order of the tests: with gameId and
// token both absent, the error names gameId.
QuillmereAppInfo::QuillmereAppInfo(std::optional<std::string> gameId_, std::optional<std::string> appId_,
                                   std::optional<std::string> token_, std::optional<std::string> userId_)
    : gameId(Required(std::move(gameId_), "gameId")),
      appId(Required(std::move(appId_), "appId")),
      token(Required(std::move(token_), "token")),
      userId(std::move(userId_)) {}

} // namespace Ostrel::Plugins
