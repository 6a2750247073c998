// What a browser may send about a mimic: the events, the live connection's greeting and roles, the
// worker messages and the server's command line.
#include "BrowserInput.h"
#include "ServerOptions.h"
#include "ViewerLink.h"
#include "Wire.h"

#include <gtest/gtest.h>

#include <sstream>

namespace webmimic {
namespace {

constexpr MimicSize kSize{960, 600};

TEST(BrowserInput, EventsInsideTheMimicOnly) {
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"t":"click","x":0,"y":0})", true},
        {R"({"t":"click","x":959,"y":599,"ctrl":true})", true},
        {R"({"t":"drag","x":5,"y":6,"views":true,"to":[7,8]})", true},
        {R"({"t":"move","x":1,"y":2})", true},
        {R"({"t":"release","x":1,"y":2})", true},
        {R"({"t":"cancel"})", true},
        {R"({"t":"click","x":960,"y":0})", false},
        {R"({"t":"click","x":0,"y":-1})", false},
        {R"({"t":"click","x":1e2,"y":1})", false},
        {R"({"t":"click","x":"1","y":1})", false},
        {R"({"t":"click","x":99999999999999999999,"y":1})", false},
        {R"({"t":"click","x":1})", false},
        {R"({"t":"click","x":1,"y":1,"ctrl":1})", false},
        {R"({"t":"move","x":1,"y":1,"ctrl":true})", false},
        {R"({"t":"cancel","x":1})", false},
        {R"({"t":"drag","x":1,"y":1,"to":[1]})", false},
        {R"({"t":"drag","x":1,"y":1,"to":[1,600]})", false},
        {R"({"t":"jump","x":1,"y":1})", false},
        {R"({"x":1,"y":1})", false},
        {R"([1,2])", false},
        {R"({"t":"click","x":1,"y":1)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::holds_alternative<InputEvent>(parseInput(c.json, kSize)), c.ok) << c.json;
    EXPECT_FALSE(std::holds_alternative<InputEvent>(
        parseInput(R"({"t":"click","x":1,"y":1,"pad":")" + std::string(600, 'x') + "\"}", kSize)));
}

TEST(BrowserInput, CheckedEventsTravelUnchanged) {
    for (const char* json :
         {R"({"t":"click","x":3,"y":4,"ctrl":true})", R"({"t":"drag","x":5,"y":6,"views":true,"to":[7,8]})",
          R"({"t":"cancel"})", R"({"t":"release","x":1,"y":2})"}) {
        const InputEvent event = std::get<InputEvent>(parseInput(json, kSize));
        EXPECT_EQ(std::get<InputEvent>(parseInput(inputJson(event), kSize)), event) << json;
    }
}

TEST(ViewerLink, GreetingFirstThenOperatorsOnly) {
    ViewerLink viewer("token", Role::Viewer);
    EXPECT_TRUE(viewer.onMessage(R"({"t":"hello","csrf":"wrong"})", false, kSize).close);

    ViewerLink binary("token", Role::Operator);
    EXPECT_TRUE(binary.onMessage(R"({"t":"hello","csrf":"token"})", true, kSize).close);

    ViewerLink early("token", Role::Operator);
    EXPECT_TRUE(early.onMessage(R"({"t":"click","x":1,"y":1})", false, kSize).close);

    ViewerLink watcher("token", Role::Viewer);
    EXPECT_FALSE(watcher.onMessage(R"({"t":"hello","csrf":"token"})", false, kSize).close);
    const ViewerLink::Step refused = watcher.onMessage(R"({"t":"drag","x":1,"y":1})", false, kSize);
    EXPECT_FALSE(refused.input);
    ASSERT_TRUE(refused.reply);
    EXPECT_NE(refused.reply->find("refused"), std::string::npos);

    ViewerLink operatorLink("token", Role::Operator);
    operatorLink.onMessage(R"({"t":"hello","csrf":"token"})", false, kSize);
    const ViewerLink::Step bad = operatorLink.onMessage(R"({"t":"click","x":2000,"y":1})", false, kSize);
    EXPECT_FALSE(bad.input);
    ASSERT_TRUE(bad.reply);
    EXPECT_NE(bad.reply->find("outside the mimic"), std::string::npos);
    // An unknown field with a long name of many-byte characters: the answer stays UTF-8.
    std::string euros;
    for (int i = 0; i < 11; ++i)
        euros += "\xE2\x82\xAC";
    const ViewerLink::Step odd =
        operatorLink.onMessage(R"({"t":"click","x":1,"y":1,")" + euros + R"(":1})", false, kSize);
    ASSERT_TRUE(odd.reply);
    EXPECT_NE(odd.reply->find("unknown field"), std::string::npos);
    const ViewerLink::Step good = operatorLink.onMessage(R"({"t":"click","x":20,"y":1})", false, kSize);
    ASSERT_TRUE(good.input);
    EXPECT_EQ(good.input->x, 20);
    // Before its worker is ready a mimic has no size: nothing passes.
    EXPECT_FALSE(operatorLink.onMessage(R"({"t":"click","x":0,"y":0})", false, MimicSize{}).input);
}

TEST(Wire, MessagesSplitAnywhereAndLengthsBeyondTheLimit) {
    const std::string stream = wireFrame(WireType::Join, "abcd") +
                               wireFrame(WireType::Update, std::string(100000, 'u')) +
                               wireFrame(WireType::Leave, "");
    WireReader reader;
    std::vector<WireMessage> messages;
    for (std::size_t at = 0; at < stream.size(); at += 777) {
        reader.feed(std::string_view(stream).substr(at, 777));
        while (auto message = reader.next())
            messages.push_back(std::move(*message));
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, WireType::Join);
    EXPECT_EQ(messages[0].payload, "abcd");
    EXPECT_EQ(messages[1].payload.size(), 100000u);
    EXPECT_EQ(messages[2].type, WireType::Leave);
    EXPECT_FALSE(reader.broken());

    WireReader hostile;
    std::string huge;
    putU32(huge, static_cast<std::uint32_t>(kMaxWireMessage + 1));
    hostile.feed(huge + "x");
    EXPECT_FALSE(hostile.next());
    EXPECT_TRUE(hostile.broken());
    EXPECT_EQ(getU32("abc", 0), std::nullopt);
}

TEST(ServerOptions, LoopbackByDefaultTlsElsewhere) {
    const auto parse = [](std::vector<std::string_view> args) {
        std::ostringstream err;
        return parseServerOptions(args, err);
    };
    const auto options = parse({"--db", "d", "--users", "u", "--simulate"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->port, 8080);
    EXPECT_FALSE(parse({"--db", "d", "--users", "u", "--simulate", "--listen", "10.1.2.3:80"}));
    EXPECT_FALSE(parse({"--db", "d", "--users", "u", "--simulate", "--listen", "[::]:80"}));
    EXPECT_TRUE(
        parse({"--db", "d", "--users", "u", "--simulate", "--listen", "10.1.2.3:80", "--insecure-http"}));
    EXPECT_TRUE(parse({"--db", "d", "--users", "u", "--simulate", "--listen", "0.0.0.0:443", "--tls-cert",
                       "c", "--tls-key", "k"}));
    EXPECT_TRUE(parse({"--db", "d", "--users", "u", "--simulate", "--listen", "[::1]:0"}));
    EXPECT_FALSE(parse({"--db", "d", "--users", "u", "--simulate", "--tls-cert", "c"}));
    EXPECT_FALSE(parse({"--db", "d", "--users", "u"}));
    EXPECT_TRUE(parse({"--db", "d", "--users", "u", "--modbus"}));
    EXPECT_FALSE(parse({"--db", "d", "--users", "u", "--simulate", "--modbus"}));
    EXPECT_FALSE(parse({"--db", "d", "--users", "u", "--simulate", "--listen", "127.0.0.1:99999"}));
    for (const char* host : {"127.0.0.1", "127.200.0.9", "::1", "localhost"})
        EXPECT_TRUE(isLoopback(host)) << host;
    for (const char* host : {"0.0.0.0", "128.0.0.1", "::", "192.168.1.1", "example.org"})
        EXPECT_FALSE(isLoopback(host)) << host;
}

} // namespace
} // namespace webmimic
