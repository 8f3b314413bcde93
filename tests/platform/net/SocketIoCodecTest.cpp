/*
 * Checks the text forms of Engine.IO and Socket.IO packets and the reconnect delay against literal
 * values, with no connection or timer involved. The two formats nest: an Engine.IO message frame
 * carries a Socket.IO packet as its data, and each layer is decoded on its own. The decoders
 * answer bad input with an empty optional, so rejected text is compared with std::nullopt.
 * Well-formed Socket.IO packets sit in one table that runs in both directions, which ties decoder
 * and encoder to the same text.
 */
#include <gtest/gtest.h>

#include "platform/net/EngineIoPacket.h"
#include "platform/net/SocketIoBackoff.h"
#include "platform/net/SocketIoPacket.h"

namespace Platform::Net {
namespace {

using json = nlohmann::json;
using std::chrono::milliseconds;

TEST(EngineIoPacketTest, DecodesFrames) {
    struct Case {
        std::string frame;
        std::optional<EngineIoPacket> expected;
    };
    // The first character picks the type and the rest is handed on unparsed: 42["a"] is a Message
    // whose data 2["a"] is left to the Socket.IO decoder. "7" and "/4" lie just outside the digits
    // 0 to 6 on either side, so they catch a range check that is off by one.
    const Case cases[] = {
        {"0{\"sid\":\"a\"}", EngineIoPacket{EngineIoPacketType::Open, "{\"sid\":\"a\"}"}},
        {"1", EngineIoPacket{EngineIoPacketType::Close, ""}},
        {"2", EngineIoPacket{EngineIoPacketType::Ping, ""}},
        {"2probe", EngineIoPacket{EngineIoPacketType::Ping, "probe"}},
        {"3", EngineIoPacket{EngineIoPacketType::Pong, ""}},
        {"42[\"a\"]", EngineIoPacket{EngineIoPacketType::Message, "2[\"a\"]"}},
        {"5", EngineIoPacket{EngineIoPacketType::Upgrade, ""}},
        {"6", EngineIoPacket{EngineIoPacketType::Noop, ""}},
        {"", std::nullopt},
        {"7", std::nullopt},
        {"x4", std::nullopt},
        {"/4", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeEngineIoPacket(c.frame), c.expected) << c.frame;
}

TEST(EngineIoPacketTest, EncodesFrames) {
    EXPECT_EQ(EncodeEngineIoPacket({EngineIoPacketType::Pong, ""}), "3");
    EXPECT_EQ(EncodeEngineIoPacket({EngineIoPacketType::Pong, "probe"}), "3probe");
    EXPECT_EQ(EncodeEngineIoPacket({EngineIoPacketType::Message, "0"}), "40");
    EXPECT_EQ(EncodeEngineIoPacket({EngineIoPacketType::Ping, ""}), "2");
}

TEST(EngineIoPacketTest, DecodesOpenPackets) {
    struct Case {
        std::string data;
        std::optional<EngineIoOpen> expected;
    };
    // A packet needs a non-empty text as sid and a number for both times, or the whole of it is
    // refused. maxPayload is optional: with "big" it is dropped and the packet still counts.
    const Case cases[] = {
        {R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})",
         EngineIoOpen{"abc", milliseconds(25000), milliseconds(20000), 1000000}},
        // Engine.IO 3 has no maxPayload.
        {R"({"sid":"abc","upgrades":["websocket"],"pingInterval":25000,"pingTimeout":5000})",
         EngineIoOpen{"abc", milliseconds(25000), milliseconds(5000), std::nullopt}},
        {R"({"sid":"abc","pingInterval":1000,"pingTimeout":600000,"maxPayload":"big"})",
         EngineIoOpen{"abc", milliseconds(1000), milliseconds(600000), std::nullopt}},
        {R"({"pingInterval":25000,"pingTimeout":20000})", std::nullopt},
        {R"({"sid":"","pingInterval":25000,"pingTimeout":20000})", std::nullopt},
        {R"({"sid":7,"pingInterval":25000,"pingTimeout":20000})", std::nullopt},
        {R"({"sid":"a","pingInterval":"25000","pingTimeout":20000})", std::nullopt},
        {R"({"sid":"a","pingInterval":25000,"pingTimeout":null})", std::nullopt},
        {R"({"sid":"a","pingInterval":[1],"pingTimeout":20000})", std::nullopt},
        {R"({"sid":"a","pingInterval":25000})", std::nullopt},
        {R"(["sid"])", std::nullopt},
        {R"({"sid":"a",)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeEngineIoOpen(c.data), c.expected) << c.data;
}

// Heartbeat times reach a timer only within the bounds, whatever the server sends.
TEST(EngineIoPacketTest, HoldsHeartbeatTimesWithinTheirBounds) {
    // The large values guard the conversion as well as the limit. 9223372036855 ms no longer fits
    // a 64-bit count of nanoseconds, 18446744073709551615 exceeds a signed 64-bit integer and
    // 1e300 exceeds every integer type, so clamping has to come before any narrowing. Fractions
    // are cut off: 25000.5 gives 25000.
    const struct {
        const char* value;
        milliseconds held;
    } cases[] = {
        {"0", milliseconds(1000)},
        {"-1", milliseconds(1000)},
        {"-9223372036854775808", milliseconds(1000)},
        {"999", milliseconds(1000)},
        {"25000.5", milliseconds(25000)},
        {"9223372036855", milliseconds(600000)},
        {"18446744073709551615", milliseconds(600000)},
        {"1e300", milliseconds(600000)},
    };
    for (const auto& c : cases) {
        // Runs each value once as pingInterval and once as pingTimeout, with an ordinary number in
        // the other field, so both fields are shown to be clamped.
        for (bool interval : {true, false}) {
            std::string data = std::string(R"({"sid":"a","pingInterval":)") + (interval ? c.value : "25000") +
                               R"(,"pingTimeout":)" + (interval ? "20000" : c.value) + "}";
            auto open = DecodeEngineIoOpen(data);
            // A time out of range is corrected, not refused, so the packet must still decode.
            ASSERT_TRUE(open) << data;
            EXPECT_EQ(interval ? open->PingInterval : open->PingTimeout, c.held) << data;
        }
    }
    // Bounds given by the caller replace the default ones: 100 would be raised to 1000 by default
    // but stays within 50 to 200, and the huge timeout now ends at 200.
    EngineIoPingBounds fast{milliseconds(50), milliseconds(200)};
    auto open = DecodeEngineIoOpen(R"({"sid":"a","pingInterval":100,"pingTimeout":9223372036855})", fast);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->PingInterval, milliseconds(100));
    EXPECT_EQ(open->PingTimeout, milliseconds(200));
}

// The defaults describe the shortest packet: main namespace, no id, no data, no attachments. An
// ack of {} means no id, which differs from id 0, a valid one that the table also uses.
SocketIoPacket Packet(SocketIoPacketType type, std::string nsp = "/", std::optional<std::uint64_t> ack = {},
                      std::optional<json> data = {}, unsigned attachments = 0) {
    SocketIoPacket packet;
    packet.Type = type;
    packet.Namespace = std::move(nsp);
    packet.AckId = ack;
    packet.Data = std::move(data);
    packet.Attachments = attachments;
    return packet;
}

// Well-formed packets: decoding gives the value and encoding the value gives the text back.
struct WellFormed {
    std::string text;
    SocketIoPacket packet;
};

// Built once on the first call and shared by the decoding and encoding tests. Since encoding must
// give back the exact text, a new entry has to be in the encoder's own form: no spaces in the
// JSON, object keys in sorted order, and the main namespace left out.
const std::vector<WellFormed>& WellFormedPackets() {
    using T = SocketIoPacketType;
    // The parts come in a fixed order, as in 62-/chat,9[...]: type 6, 2 attachments closed by the
    // dash, namespace /chat closed by the comma, ack id 9, then the JSON. Without a dash the
    // digits after the type are an id, so 212["hello"] is an event with id 12.
    static const std::vector<WellFormed> cases = {
        {"0", Packet(T::Connect)},
        {R"(0{"sid":"x1"})", Packet(T::Connect, "/", {}, json{{"sid", "x1"}})},
        {R"(0/admin,{"token":"t"})", Packet(T::Connect, "/admin", {}, json{{"token", "t"}})},
        {"0/admin,", Packet(T::Connect, "/admin")},
        {"1", Packet(T::Disconnect)},
        {"1/admin,", Packet(T::Disconnect, "/admin")},
        {R"(2["hello",1,{"a":[true,null]}])", Packet(T::Event, "/", {}, json::parse(R"(["hello",1,{"a":[true,null]}])"))},
        {R"(212["hello"])", Packet(T::Event, "/", 12, json::array({"hello"}))},
        {R"(2/chat,7["m","x"])", Packet(T::Event, "/chat", 7, json::array({"m", "x"}))},
        {"312[]", Packet(T::Ack, "/", 12, json::array())},
        {R"(3/chat,0["ok"])", Packet(T::Ack, "/chat", 0, json::array({"ok"}))},
        {R"(4{"message":"Not authorized"})", Packet(T::ConnectError, "/", {}, json{{"message", "Not authorized"}})},
        // socket.io 2 sends the connect error as a bare string.
        {R"(4"Not authorized")", Packet(T::ConnectError, "/", {}, json("Not authorized"))},
        {R"(51-["bin",{"_placeholder":true,"num":0}])",
         Packet(T::BinaryEvent, "/", {}, json::parse(R"(["bin",{"_placeholder":true,"num":0}])"), 1)},
        {R"(62-/chat,9[{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])",
         Packet(T::BinaryAck, "/chat", 9,
                json::parse(R"([{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])"), 2)},
    };
    return cases;
}

TEST(SocketIoPacketTest, DecodesWellFormedPackets) {
    // Comparing the optional with a plain packet fails for an empty optional, so a refused text
    // shows up as a mismatch and needs no separate check.
    for (const auto& c : WellFormedPackets()) EXPECT_EQ(DecodeSocketIoPacket(c.text), c.packet) << c.text;
}

TEST(SocketIoPacketTest, EncodesPacketsToTheirText) {
    for (const auto& c : WellFormedPackets()) EXPECT_EQ(EncodeSocketIoPacket(c.packet), c.text) << c.text;
}

TEST(SocketIoPacketTest, RejectsMalformedPackets) {
    // Several entries are one step from a valid packet: 312[] decodes, but 3[] lacks the id and
    // 312{} lacks the array. In 51["a"] the 1 is not followed by a dash, so it does not pass as an
    // attachment count.
    const char* cases[] = {
        "",
        "7",                              // unknown type
        "9[\"a\"]",
        "x",
        "2",                              // an event needs data
        "2[",                             // broken JSON
        "2{}",                            // not an array
        "2[]",                            // no name
        "2[1]",                           // name not a text
        "2[\"a\"]trailing",
        "3[]",                            // an ack needs an id
        "312{}",
        "1{}",                            // a disconnect carries nothing
        "0[]",                            // connect data is an object
        "5[\"a\"]",                       // binary without attachment count
        "5x-[\"a\"]",
        "51[\"a\"]",
        "2999999999999999999999[\"a\"]", // ack id overflow
    };
    for (const char* text : cases) EXPECT_EQ(DecodeSocketIoPacket(text), std::nullopt) << text;
}

// An array is spread out as the arguments after the name, any other value becomes the single
// argument, and null adds none. To send an array as one argument, the caller wraps it in another
// array.
TEST(SocketIoPacketTest, MakesEventsFromArguments) {
    EXPECT_EQ(EncodeSocketIoPacket(MakeSocketIoEvent("e", json::array({1, "two"}))), R"(2["e",1,"two"])");
    EXPECT_EQ(EncodeSocketIoPacket(MakeSocketIoEvent("e", json{{"k", 1}})), R"(2["e",{"k":1}])");
    EXPECT_EQ(EncodeSocketIoPacket(MakeSocketIoEvent("e", json())), R"(2["e"])");
    // A nested array stays one argument.
    EXPECT_EQ(EncodeSocketIoPacket(MakeSocketIoEvent("e", json::array({json::array({1})}))), R"(2["e",[1]])");
}

TEST(SocketIoBackoffTest, DoublesSpreadsAndCaps) {
    struct Case {
        int attempt;
        // Runs from 0 to 1; 0.5 leaves the delay unspread.
        double random;
        // Share of the delay by which it may move either way; 0 turns the spread off.
        double factor;
        long long expected;
    };
    // The delay doubles per attempt, is spread by 1 + factor * (2 * random - 1) and only then
    // capped. Attempt 3 with random 0 shows the order: 8000 * 0.5 = 4000, where capping first
    // would give 2500. Attempt 60 must reach the cap without overflowing, and -1 counts as attempt
    // 0.
    const Case cases[] = {
        {0, 0.5, 0.5, 1000}, {1, 0.5, 0.5, 2000}, {2, 0.5, 0.5, 4000}, {3, 0.5, 0.5, 5000},
        {0, 0.0, 0.5, 500},  {0, 0.75, 0.5, 1250}, {2, 0.9, 0.5, 5000}, {3, 0.0, 0.5, 4000},
        {60, 0.0, 0.5, 5000}, {1, 0.0, 0.0, 2000}, {-1, 0.5, 0.5, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SocketIoReconnectDelay(c.attempt, milliseconds(1000), milliseconds(5000), c.factor, c.random).count(),
                  c.expected)
            << "attempt " << c.attempt << " random " << c.random;
}

} // namespace
} // namespace Platform::Net
