// The gate: every request decided by path, method, session, anti-forgery token, origin and role before
// anything reaches a worker.
#include "Gate.h"

#include <gtest/gtest.h>

namespace webmimic {
namespace {

class FixedCatalog : public MimicCatalog {
public:
    std::vector<std::string> names() override { return {"Pack", "Plant", "K\xE4lte"}; }
};

class GateTest : public testing::Test {
protected:
    GateTest() {
        initCrypto();
        m_operator = m_sessions.create("otto", Role::Operator);
        m_viewer = m_sessions.create("vera", Role::Viewer);
    }

    HttpRequest request(std::string method, std::string target, const Session* session = nullptr) {
        HttpRequest r;
        r.method = std::move(method);
        r.target = std::move(target);
        r.host = "127.0.0.1:8080";
        r.client = "127.0.0.1";
        if (session)
            r.cookie = "theme=dark; " + std::string(kSessionCookie) + "=" + session->id;
        return r;
    }

    int status(const HttpRequest& r) {
        const Decision d = m_gate.decide(r);
        if (const auto* response = std::get_if<HttpResponse>(&d))
            return response->status;
        return 0; // handed on to a worker or the password check
    }

    SessionTable m_sessions{SessionLimits{}};
    SignInLimiter m_limiter;
    FixedCatalog m_catalog;
    Gate m_gate{m_sessions, m_limiter, m_catalog, false};
    Session m_operator;
    Session m_viewer;
};

TEST_F(GateTest, RequestsByPathMethodAndSession) {
    struct Case {
        const char* method;
        const char* target;
        bool session;
        int status; // 0: handed on
    };
    const Case cases[] = {
        {"GET", "/login", false, 200},
        {"GET", "/assets/style.css", false, 200},
        {"GET", "/assets/view.js", false, 401},
        {"GET", "/api/mimics", false, 401},
        {"GET", "/mimic/Plant.png", false, 401},
        {"GET", "/mimics", false, 303},
        {"GET", "/view/Plant", false, 303},
        {"GET", "/", true, 303},
        {"GET", "/mimics", true, 200},
        {"GET", "/api/mimics", true, 200},
        {"GET", "/api/session", true, 200},
        {"GET", "/assets/view.js", true, 200},
        {"GET", "/assets/view.html", true, 404},
        {"GET", "/assets/..%2fGate.cpp", true, 404},
        {"GET", "/assets/%2e%2e/%2e%2e/etc/passwd", true, 404},
        {"GET", "/assets/view.js%00", true, 404},
        {"GET", "/view/Plant", true, 200},
        {"GET", "/view/K%C3%A4lte", true, 200},
        {"GET", "/view/K%E4lte", true, 404},
        {"GET", "/view/Nowhere", true, 404},
        {"GET", "/view/Pl%2", true, 400},
        {"GET", "/view/Plant/x", true, 404},
        {"GET", "/mimic/Plant.png", true, 0},
        {"GET", "/mimic/Plant.png.png", true, 404},
        {"GET", "/mimic/.png", true, 404},
        {"POST", "/mimic/Plant.png", true, 405},
        {"DELETE", "/api/mimics", true, 405},
        {"GET", "/ws/Plant", true, 400}, // not an upgrade
        {"GET", "/api/mimic/Plant/layout", false, 401},
        {"GET", "/api/mimic/Plant/layout", true, 0},
        {"POST", "/api/mimic/Plant/layout", true, 405},
        {"GET", "/api/mimic/Nowhere/layout", true, 404},
        {"GET", "/api/mimic/Plant/save", true, 405},
        {"POST", "/api/mimic/Plant/save/x", true, 404},
        {"POST", "/api/mimic/Plant/revert", false, 401},
        {"GET", "http://example.org/api/mimics", true, 400},
        {"GET", "/nothing", true, 404},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status(request(c.method, c.target, c.session ? &m_viewer : nullptr)), c.status)
            << c.method << " " << c.target;
}

TEST_F(GateTest, CookiesThatAreNoSession) {
    for (const std::string& cookie : {std::string(kSessionCookie) + "=" + std::string(64, 'a'),
                                      std::string(kSessionCookie) + "=" + m_viewer.id.substr(1),
                                      std::string(kSessionCookie) + "=" + m_viewer.id + "0",
                                      "x" + std::string(kSessionCookie) + "=" + m_viewer.id,
                                      std::string(kSessionCookie) + "=" + m_viewer.id.substr(0, 63) + "G"}) {
        HttpRequest r = request("GET", "/api/mimics");
        r.cookie = cookie;
        EXPECT_EQ(status(r), 401) << cookie;
    }
}

TEST_F(GateTest, InputNeedsTokenSameSiteOperatorAndAGoodEvent) {
    const auto input = [&](const Session& session, const std::string& csrf, const std::string& body,
                           const std::string& origin = "") {
        HttpRequest r = request("POST", "/api/mimic/Plant/input", &session);
        r.csrf = csrf;
        r.body = body;
        r.origin = origin;
        return status(r);
    };
    const std::string click = R"({"t":"click","x":10,"y":20})";
    EXPECT_EQ(input(m_operator, m_operator.csrf, click), 0);
    EXPECT_EQ(input(m_operator, m_operator.csrf, click, "http://127.0.0.1:8080"), 0);
    EXPECT_EQ(input(m_operator, "", click), 403);
    EXPECT_EQ(input(m_operator, m_viewer.csrf, click), 403);
    EXPECT_EQ(input(m_operator, m_operator.csrf, click, "http://elsewhere.example"), 403);
    EXPECT_EQ(input(m_viewer, m_viewer.csrf, click), 403);
    EXPECT_EQ(input(m_operator, m_operator.csrf, R"({"t":"warp","x":1,"y":1})"), 400);
    EXPECT_EQ(input(m_operator, m_operator.csrf, "{"), 400);
    EXPECT_EQ(input(m_operator, m_operator.csrf, "{\"t\":\"click\",\"x\":1,\"y\":1,\"\xcc\":1}"), 400);
}

// A save and a revert change what every viewer sees and what the database holds: the checks of an
// event, and the one mimic named.
TEST_F(GateTest, LayoutSaveAndRevertNeedTokenSameSiteAndOperator) {
    for (const char* action : {"save", "revert"}) {
        const auto decide = [&](const Session& session, const std::string& csrf,
                                const std::string& origin = "") {
            HttpRequest r = request("POST", std::string("/api/mimic/K%C3%A4lte/") + action, &session);
            r.csrf = csrf;
            r.origin = origin;
            return m_gate.decide(r);
        };
        const auto statusOf = [](const Decision& d) {
            const auto* response = std::get_if<HttpResponse>(&d);
            return response ? response->status : 0;
        };
        EXPECT_EQ(statusOf(decide(m_operator, "")), 403) << action;
        EXPECT_EQ(statusOf(decide(m_operator, m_viewer.csrf)), 403) << action;
        EXPECT_EQ(statusOf(decide(m_operator, m_operator.csrf, "http://elsewhere.example")), 403) << action;
        EXPECT_EQ(statusOf(decide(m_viewer, m_viewer.csrf)), 403) << action;
        const Decision d = decide(m_operator, m_operator.csrf);
        ASSERT_TRUE(std::holds_alternative<SendLayout>(d)) << action;
        const SendLayout& layout = std::get<SendLayout>(d);
        EXPECT_EQ(layout.mimic, "K\xE4lte");
        EXPECT_EQ(layout.action,
                  action == std::string("save") ? SendLayout::Action::Save : SendLayout::Action::Revert);
        EXPECT_EQ(layout.user, "otto");
    }
}

TEST_F(GateTest, LiveMimicNeedsUpgradeFromThisSite) {
    HttpRequest r = request("GET", "/ws/Plant", &m_viewer);
    r.websocket = true;
    const Decision d = m_gate.decide(r);
    ASSERT_TRUE(std::holds_alternative<OpenViewer>(d));
    EXPECT_EQ(std::get<OpenViewer>(d).mimic, "Plant");
    EXPECT_EQ(std::get<OpenViewer>(d).session.csrf, m_viewer.csrf);
    r.origin = "http://127.0.0.1:8081";
    EXPECT_EQ(status(r), 403);
}

TEST_F(GateTest, SignInSignOutAndTheLimit) {
    HttpRequest r = request("POST", "/login");
    r.contentType = "application/x-www-form-urlencoded";
    r.body = "user=otto&password=a%20b+c%26d";
    const Decision d = m_gate.decide(r);
    ASSERT_TRUE(std::holds_alternative<CheckSignIn>(d));
    EXPECT_EQ(std::get<CheckSignIn>(d).password, "a b c&d");
    const Account account{"otto", Role::Operator, ""};
    const HttpResponse in = m_gate.signedIn(std::get<CheckSignIn>(d), &account);
    EXPECT_EQ(in.status, 303);
    ASSERT_EQ(in.headers.size(), 2u);
    const std::string cookie = in.headers[1].second;
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find("Secure"), std::string::npos);

    HttpRequest wrongType = r;
    wrongType.contentType = "text/plain";
    EXPECT_EQ(status(wrongType), 400);
    HttpRequest foreign = r;
    foreign.origin = "null";
    EXPECT_EQ(status(foreign), 403);

    // Nine failures (the check above succeeded and does not count), then a refusal.
    for (int i = 0; i < SignInLimiter::kMaxFailures; ++i) {
        const Decision attempt = m_gate.decide(r);
        ASSERT_TRUE(std::holds_alternative<CheckSignIn>(attempt)) << i;
        EXPECT_EQ(m_gate.signedIn(std::get<CheckSignIn>(attempt), nullptr).status, 401);
    }
    EXPECT_EQ(status(r), 429);

    HttpRequest out = request("POST", "/logout", &m_operator);
    EXPECT_EQ(status(out), 403);
    out.body = "csrf=" + m_operator.csrf;
    EXPECT_EQ(status(out), 303);
    EXPECT_EQ(status(request("GET", "/api/mimics", &m_operator)), 401);
}

TEST(GateText, PercentFormAndCookie) {
    EXPECT_EQ(percentDecoded("a%20b+c", false), "a b+c");
    EXPECT_EQ(percentDecoded("a%20b+c", true), "a b c");
    for (const char* bad : {"%", "%4", "%zz", "%00", "a%0Ab", "\x01"})
        EXPECT_FALSE(percentDecoded(bad, false)) << bad;
    EXPECT_EQ(formField("a=1&user=x%2By&b=2", "user"), "x+y");
    EXPECT_FALSE(formField("a=1&users=2", "user"));
    EXPECT_EQ(cookieValue("a=1; webmimic_session=abc; c=3", "webmimic_session"), "abc");
    EXPECT_EQ(cookieValue("webmimic_sessionx=abc", "webmimic_session"), "");
}

} // namespace
} // namespace webmimic
