/*
 * Builds the JavaScript texts that the app evaluates in a game page, and reads the bet lines and
 * stakes that go into them. Build joins a config literal, the bridge body and, for one provider,
 * an extra part into a single function expression. In the page, accepted messages are queued, sent
 * to the app as one numbered batch, and held back until AcknowledgeScript reports that number. The
 * remaining scripts are short one-off expressions. Nothing is stored on the C++ side.
 */
#include "games/BridgeScript.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/webview/WebView.h"

namespace Morrowgate::KestroCasino {
namespace {

std::string Literal(const nlohmann::json& value) { return value.dump(-1, ' ', true); }

// Defines the queues, the sender and the receiver once per document.
constexpr const char* kBody = R"JS(
  w.playNGoHost = cfg.playNGoHost;
  w.isWebviewMessageBeingSent = false;
  w.eventObj = {messageQueue: [], priorityMessageQueue: [], locked: false};
  w.eventConst = {timeoutMS: cfg.timeoutMS, spinLockMS: cfg.spinLockMS, resendMS: cfg.resendMS};
  w.immediateUpdateOptions = cfg.priorityWords;
  var post = w[cfg.messageFunction];
  var state = {armed: false, seq: 0, inFlight: null, resendTimer: null};
  w.kestroBridgeState = state;
  w.postMessageToContent = function (message) {
    var text = JSON.stringify(message);
    console.log('kestro bridge: to content ' + text);
    if (cfg.gameOrigin) w.postMessage(text, cfg.gameOrigin);
  };
  function deliver() {
    clearTimeout(state.resendTimer);
    var flight = state.inFlight;
    try {
      post(JSON.stringify({nonce: cfg.nonce, seq: flight.seq, data: flight.text}));
    } catch (e) {
      console.log('kestro bridge: the app did not take batch ' + flight.seq);
    }
    state.resendTimer = setTimeout(function () {
      if (state.inFlight === flight) {
        console.log('kestro bridge: batch ' + flight.seq + ' not acknowledged, sent again');
        deliver();
      }
    }, w.eventConst.resendMS);
  }
  w.sendWebviewEventsToApp = function (priority) {
    if (!state.armed || w.isWebviewMessageBeingSent) return;
    w.isWebviewMessageBeingSent = true;
    var queue = priority ? w.eventObj.priorityMessageQueue : w.eventObj.messageQueue;
    var text = '{"eventJson":[' + queue.join(', ') + ']}';
    queue.length = 0;
    state.seq += 1;
    state.inFlight = {seq: state.seq, text: text};
    deliver();
  };
  function armTimer(ms) {
    clearTimeout(w.timerId);
    w.timerId = setTimeout(w.handleEventQueue, ms);
  }
  w.handleEventQueue = function () {
    if (w.eventObj.locked) { armTimer(w.eventConst.spinLockMS); return; }
    w.eventObj.locked = true;
    try {
      if (w.eventObj.priorityMessageQueue.length > 0) w.sendWebviewEventsToApp(true);
      else if (w.eventObj.messageQueue.length > 0) w.sendWebviewEventsToApp(false);
    } finally {
      w.eventObj.locked = false;
    }
    armTimer(w.eventConst.timeoutMS);
  };
  w.shouldMessageUpdateImmediately = function (messageStr) {
    for (var i = 0; i < w.immediateUpdateOptions.length; i++)
      if (messageStr.indexOf(w.immediateUpdateOptions[i]) !== -1) return true;
    return false;
  };
  w.addEventToQueue = function (messageStr) {
    if (w.eventObj.locked) {
      setTimeout(function () { w.addEventToQueue(messageStr); }, w.eventConst.spinLockMS);
      return;
    }
    w.eventObj.locked = true;
    var priority = w.shouldMessageUpdateImmediately(messageStr);
    (priority ? w.eventObj.priorityMessageQueue : w.eventObj.messageQueue).push(messageStr);
    w.eventObj.locked = false;
    if (priority) { clearTimeout(w.timerId); w.handleEventQueue(); }
  };
  w.webviewMessageReceived = function (seq) {
    if (seq !== undefined && state.inFlight && seq !== state.inFlight.seq) return;
    clearTimeout(state.resendTimer);
    state.inFlight = null;
    w.isWebviewMessageBeingSent = false;
    clearTimeout(w.timerId);
    w.handleEventQueue();
  };
  w.isTrustedOrigin = function (origin) {
    var url;
    try { url = new URL(origin); } catch (e) { return false; }
    if (url.protocol !== 'https:' && !(cfg.allowHttp && url.protocol === 'http:')) return false;
    var host = url.hostname.toLowerCase();
    for (var i = 0; i < cfg.trustedOrigins.length; i++) {
      var entry = cfg.trustedOrigins[i];
      if (host === entry || (host.length > entry.length && host.slice(-entry.length - 1) === '.' + entry)) return true;
    }
    return false;
  };
  w.isJsonString = function (str) {
    try { JSON.parse(str); return true; } catch (e) { return false; }
  };
  w.handleThirdPartyWindowMessage = function (event) {
    if (!w.isTrustedOrigin(event.origin)) {
      console.log('kestro bridge: ignored a message from ' + event.origin);
      return;
    }
    var data = event.data;
    if (data !== null && typeof data === 'object') {
      try { data = JSON.stringify(data); } catch (e) { console.log('kestro bridge: ignored an object that is not JSON'); return; }
      console.log('kestro bridge: object message as text ' + data);
    }
    if (typeof data !== 'string') { console.log('kestro bridge: ignored a message that is not text'); return; }
    if (!w.isJsonString(data)) { console.log('kestro bridge: ignored a message that is not JSON'); return; }
    console.log('kestro bridge: message ' + data);
    w.addEventToQueue(data);
    var parsed = JSON.parse(data);
    if (parsed === null || typeof parsed !== 'object') return;
    var name = parsed.name;
    if (parsed.id === 'GAME_LOADED') name = 'gameReady';
    if ((name === 'gameReady' || name === 'nextGameRequest' || name === 'GAME_LOADED') &&
        parsed.data !== null && typeof parsed.data === 'object' && parsed.data.isReady === true) {
      w.postMessageToContent({name: 'betStops', data: {lines: cfg.lines, coins: cfg.coins}});
    }
  };
  w.kestroBridgeStart = function () {
    if (state.armed) return false;
    state.armed = true;
    // Play'n GO is asked for its events once its page has loaded and listens.
    if (w.playNGoListenerInit) w.playNGoListenerInit();
    w.handleEventQueue();
    return true;
  };
  w.addEventListener('message', w.handleThirdPartyWindowMessage, false);
)JS";

// Added inside the same block as the body, so it shares w and cfg with it. Defining these
// functions posts nothing: kestroBridgeStart calls playNGoListenerInit when the sender is armed,
// and the flag keeps the nine subscriptions from being posted twice.
constexpr const char* kPlayNGo = R"JS(
  w.playNGoPostMessage = function (data) {
    if (cfg.gameOrigin) w.postMessage(data, cfg.gameOrigin);
  };
  var playNGoListening = false;
  w.playNGoListenerInit = function () {
    if (playNGoListening) return;
    playNGoListening = true;
    ['gameReady', 'gameError', 'balanceUpdate', 'reloadGame', 'roundStarted', 'backToLobby', 'logout',
     'roundEnded', 'autoplayEnded'].forEach(function (type) {
      w.playNGoPostMessage({messageType: 'addEventListener', eventType: type, sentToPlayNGo: true});
    });
  };
)JS";

// Wraps a message in an expression that posts it to the page's own window and yields 0. With
// asText the content receives a JSON string that it must parse; without it, a ready object.
std::string PostScript(const nlohmann::ordered_json& message, bool asText, const std::string& origin) {
    // An unknown origin posts nothing: never to any origin.
    if (origin.empty()) return "0";
    // As text the message is dumped twice: first to JSON, then that JSON to a quoted literal, so
    // {"a":1} enters the script as "{\"a\":1}".
    std::string payload = asText ? Literal(message.dump()) : message.dump(-1, ' ', true);
    return "(function(){window.postMessage(" + payload + ", " + Literal(origin) + ");return 0;})()";
}

} // namespace

// Walks the text once with i as the shared position: spaces, digits, spaces, then a comma or the
// end. "10, 20" gives 10 and 20; "1,,2", "1," and "-5" give none, as a digit must follow the start
// and each comma.
std::optional<std::vector<int64_t>> BridgeScript::ParseBetlines(const std::string& betlines) {
    std::vector<int64_t> lines;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < betlines.size() && (betlines[i] == ' ' || betlines[i] == '\t')) ++i;
    };
    skipSpaces();
    // Text of spaces alone also counts as an empty list, not as an error.
    if (i == betlines.size()) return lines;
    while (true) {
        skipSpaces();
        size_t start = i;
        while (i < betlines.size() && std::isdigit(static_cast<unsigned char>(betlines[i]))) ++i;
        // No digits, or too many. The limit of 15 keeps std::stoll from overflowing, and keeps the
        // numbers exact in the page, where JavaScript holds whole numbers exactly up to 2^53, a
        // 16-digit value.
        if (i == start || i - start > 15) return std::nullopt;
        lines.push_back(std::stoll(betlines.substr(start, i - start)));
        skipSpaces();
        if (i == betlines.size()) return lines;
        if (betlines[i] != ',') return std::nullopt;
        ++i;
    }
}

// With levels of MinXp 1, 5 and 20 and stakes 10, 50 and 100, a player at level 5 gets 10 and 50.
// The comparison includes the level itself, and equal stakes are not merged.
std::vector<int32_t> BridgeScript::UnlockedStakes(const std::vector<Ostrel::GameHub::CoreGameInfo::BetLevels>& levels,
                                                  int32_t playerLevel, bool forceAllBetLevels) {
    std::vector<int32_t> coins;
    for (const auto& level : levels)
        if (forceAllBetLevels || level.MinXp <= playerLevel) coins.push_back(level.BetStake);
    return coins;
}

// The script's value is 1 when this run armed the sender, else 0. Running the unarmed copy at
// document start and the armed one after loading works because both meet the same state on window.
std::string BridgeScript::Build(const Options& options, const std::vector<int64_t>& lines,
                                const std::vector<int32_t>& coins, const std::string& provider, bool arm) {
    // The body reads its settings from this object by these exact key names, so a renamed key must
    // change in both places. Entries of trustedOrigins must be lower-case, because the page
    // lower-cases the host before comparing; an entry also matches its subdomains.
    nlohmann::json cfg = {
        {"playNGoHost", options.playNGoHost},
        {"gameOrigin", options.gameOrigin},
        {"nonce", options.nonce},
        {"trustedOrigins", options.trustedHosts},
        {"allowHttp", options.allowHttp},
        {"timeoutMS", options.timeoutMS},
        {"spinLockMS", options.spinLockMS},
        {"resendMS", options.resendMS},
        {"messageFunction", Platform::WebView::kMessageFunction},
        {"lines", lines},
        {"coins", coins},
        {"priorityWords", nlohmann::json::array()},
    };
    // The page looks for these words anywhere in a message's text, with letter case counting. A
    // match puts the message in the priority queue and runs the queue at once instead of waiting
    // for the timer.
    for (const char* word : immediateUpdateOptions) cfg["priorityWords"].push_back(word);

    std::string script = "(function () {\n  var w = window;\n  var cfg = " + Literal(cfg) + ";\n";
    // Opens the once-per-document block. On a second run the functions still hold the first run's
    // cfg, so new lines, coins or a new nonce passed then have no effect in that document.
    script += "  if (w.kestroBridgeNonce === undefined) {\n  w.kestroBridgeNonce = cfg.nonce;\n";
    // The body starts listening for window messages at once, but sends nothing until armed. Each
    // run of the queue takes the priority queue if it has messages, else the normal one, and
    // empties it into one batch: two messages {"a":1} and {"b":2} become {"eventJson":[{"a":1},
    // {"b":2}]}. While that batch is unacknowledged no other leaves, and a repeat carries the same
    // seq. An acknowledgement with a different seq is ignored while a batch is in flight.
    script += kBody;
    // The name must match exactly. For other providers playNGoListenerInit stays undefined, which
    // kestroBridgeStart checks before calling it.
    if (provider == "PlayNGo") script += kPlayNGo;
    script += "  }\n";
    // Stands after the closing brace of the block, so that a later run, which skips the
    // definitions, can still arm the sender. Inside the block, a document-start copy would never
    // be armed.
    script += arm ? "  return w.kestroBridgeStart() ? 1 : 0;\n" : "  return 0;\n";
    script += "})()";
    return script;
}

std::string BridgeScript::VolumeScript(bool isMute, const std::string& origin) {
    // The JSON library reads a braced list as an object when each element is a pair that starts
    // with a string, so the nested braces here give {"name":"volume","data":{"volume":0}} when
    // muted.
    return PostScript({{"name", "volume"}, {"data", {{"volume", isMute ? 0 : 1}}}}, true, origin);
}

std::string BridgeScript::BalanceIncreasedScript(int64_t newBalance, const std::string& origin) {
    return PostScript({{"name", "balanceIncreased"}, {"data", {{"balance", newBalance}}}}, true, origin);
}

std::string BridgeScript::PlayNGoRequestScript(const std::string& request, const std::string& origin) {
    // Sent as an object, in the same shape as the page's own playNGoPostMessage calls, and not as
    // text like the two messages above.
    return PostScript({{"messageType", "request"}, {"request", request}, {"sentToPlayNGo", true}}, false, origin);
}

// The seq must be the one from the batch's envelope. It releases the page's sender, which then
// sends the next waiting batch at once. In a document without the bridge the script does nothing.
std::string BridgeScript::AcknowledgeScript(int64_t seq) {
    return "(function(){if(window.webviewMessageReceived)window.webviewMessageReceived(" + std::to_string(seq) +
           ");return 0;})()";
}

// A page without an element of that id is left unchanged.
std::string BridgeScript::BackgroundColorScript() {
    return "(function(){var e=document.getElementById('content');if(e)e.style.backgroundColor='#050505';return 0;})()";
}

} // namespace Morrowgate::KestroCasino
