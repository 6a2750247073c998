// Everything a browser sends, decided before anything of it reaches a worker or the library: which
// page, asset or API a request names, whether its session is valid, whether a state change carries
// the session's anti-forgery token and comes from this site, whether the role allows it, and whether
// the mimic it names exists. Requests that need more work (a password check, a worker) come back as
// what to do next; everything else as the response.
//
//   GET  /                     to the list of mimics, or to the sign-in page
//   GET  /login, POST /login   the sign-in page; form fields user, password (303 and the cookie, or 401)
//   POST /logout               ends the session (anti-forgery token in field csrf or X-CSRF-Token)
//   GET  /mimics, /view/NAME   the list of mimics and the page of one mimic
//   GET  /assets/FILE          the page's files (style.css also without a session)
//   GET  /api/session          {"user","role","csrf"}
//   GET  /api/mimics           ["NAME",...]
//   GET  /mimic/NAME.png       the current frame of the mimic (X-Mimic-Cycle: its poll cycle)
//   POST /api/mimic/NAME/input an operator's event (BrowserInput.h), X-CSRF-Token
//   POST /api/mimic/NAME/save, /api/mimic/NAME/revert
//                              an operator saves the mimic's layout or reverts it, X-CSRF-Token
//   GET  /api/mimic/NAME/layout the layout as the library reads it back, and whether it is unsaved
//   GET  /ws/NAME              the live mimic (WebSocket; the first message carries the token)
#pragma once

#include "Accounts.h"
#include "BrowserInput.h"
#include "MimicCatalog.h"
#include "Sessions.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace webmimic {

inline constexpr char kSessionCookie[] = "webmimic_session";
inline constexpr std::size_t kMaxBodyBytes = 16384;

struct HttpRequest {
    std::string method;
    std::string target;
    std::string cookie;      // the Cookie header
    std::string origin;      // the Origin header; empty without one
    std::string host;        // the Host header
    std::string csrf;        // the X-CSRF-Token header
    std::string contentType; // the Content-Type header
    std::string body;
    std::string client;     // the peer's address
    bool websocket = false; // an upgrade to WebSocket
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What the server does next.
struct CheckSignIn {
    std::string user;
    std::string password;
    std::string client;
};
struct SendPicture {
    std::string mimic; // code page
};
struct SendInput {
    std::string mimic;
    std::string event; // parsed once already; checked against the mimic's size before it goes on
};
struct OpenViewer {
    std::string mimic;
    Session session;
};
struct SendLayout {
    enum class Action { Read, Save, Revert };
    std::string mimic;
    Action action = Action::Read;
    std::string user; // who saves or reverts, for the log
};
using Decision = std::variant<HttpResponse, CheckSignIn, SendPicture, SendInput, OpenViewer, SendLayout>;

class Gate {
public:
    Gate(SessionTable& sessions, SignInLimiter& limiter, MimicCatalog& catalog, bool secure)
        : m_sessions(sessions), m_limiter(limiter), m_catalog(catalog), m_secure(secure) {}

    Decision decide(const HttpRequest& request);
    // The response to a sign-in once the password was checked: account is the one it matched.
    HttpResponse signedIn(const CheckSignIn& check, const Account* account);

    static HttpResponse json(int status, std::string body);
    // {"error": message}
    static HttpResponse problem(int status, std::string_view message);
    // A frame, with the poll cycle it shows in X-Mimic-Cycle.
    static HttpResponse png(std::string bytes, std::uint32_t cycle);
    // Adds the headers every response carries (no caching, no framing, the content policy).
    void finish(HttpResponse& response) const;

private:
    Decision decideWithSession(const HttpRequest& request, std::string_view path, const Session& session);
    Decision signIn(const HttpRequest& request);
    HttpResponse signOut(const HttpRequest& request, const Session& session);
    Decision mimicRequest(const HttpRequest& request, std::string_view path, const Session& session);
    HttpResponse page(std::string_view asset);
    HttpResponse loginPage(int status, std::string_view message);
    const Session* sessionOf(const HttpRequest& request);
    bool sameSite(const HttpRequest& request) const;

    SessionTable& m_sessions;
    SignInLimiter& m_limiter;
    MimicCatalog& m_catalog;
    bool m_secure;
};

// %XX escapes decoded (and '+' as a blank when form is set); nothing for a malformed escape, an
// escaped or plain NUL, or another control character.
std::optional<std::string> percentDecoded(std::string_view text, bool form);
// The value of a field of a form body (application/x-www-form-urlencoded); nothing when absent or bad.
std::optional<std::string> formField(std::string_view body, std::string_view name);
// The value of a cookie of the Cookie header; empty when absent.
std::string cookieValue(std::string_view header, std::string_view name);

} // namespace webmimic
