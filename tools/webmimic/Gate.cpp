/*
 * Turns one browser request into a Decision: a finished HttpResponse, or a struct that tells the
 * caller which work comes next. decide screens the target, serves /login and the style sheet
 * without a session, and passes the rest to decideWithSession, which leaves mimic paths to
 * mimicRequest. A sign-in takes two steps: signIn returns CheckSignIn, and the caller brings the
 * matched account back through signedIn, which creates the session and its cookie. The session
 * table, limiter and catalog are held by reference and must outlive the Gate.
 */
#include "Gate.h"

#include "Assets.h"
#include "JsonText.h"

#include "CodePage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace webmimic {
namespace {

// Longest accepted request target in bytes, query included; decide answers 400 above it.
constexpr std::size_t kMaxTarget = 2048;
constexpr char kFormType[] = "application/x-www-form-urlencoded";
// loginPage searches login.html for this exact text and puts the message paragraph in its place,
// so the two must stay identical.
constexpr char kMessageMark[] = "<!--message-->";

// The byte two hexadecimal digits give, or nothing.
std::optional<char> hexByte(std::string_view digits) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character that is no hex digit, and takes neither a sign nor a
    // 0x prefix here. Comparing end refuses a pair such as 4G, of which only the 4 was read.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return static_cast<char>(value);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of text, so a text shorter than prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes from
    // 0x80 up.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

HttpResponse redirect(std::string location) {
    HttpResponse response;
    // 303 makes the browser fetch the location with GET even after a POST, so reloading the page
    // after a sign-in does not send the form again.
    response.status = 303;
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

HttpResponse methodNotAllowed(std::string_view allowed) {
    HttpResponse response = Gate::problem(405, "method not allowed");
    response.headers.emplace_back("Allow", std::string(allowed));
    return response;
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The part after prefix up to the end, when path starts with prefix and the rest has no '/'.
std::optional<std::string_view> lastSegment(std::string_view path, std::string_view prefix,
                                            std::string_view suffix = "") {
    // The 1 demands a segment of at least one character. For /mimic/TANK.png the prefix takes 7
    // characters and the suffix 4, so 15 characters pass the minimum of 12 and leave TANK, while
    // /mimic/.png with 11 is refused.
    if (!startsWith(path, prefix) || path.size() < prefix.size() + suffix.size() + 1 ||
        path.substr(path.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (segment.find('/') != std::string_view::npos)
        return std::nullopt;
    return segment;
}

// Paths a person opens directly: without a session decide redirects these to the sign-in page,
// while other paths get a 401 in JSON.
bool isPage(std::string_view path) {
    return path == "/" || path == "/mimics" || startsWith(path, "/view/");
}

} // namespace

std::optional<std::string> percentDecoded(std::string_view text, bool form) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must lie within the text: for %41 at the start i + 2 is 2, below the
            // size 3, and the result is A; a cut-off %4 is refused.
            const std::optional<char> byte =
                i + 2 < text.size() ? hexByte(text.substr(i + 1, 2)) : std::nullopt;
            if (!byte)
                return std::nullopt;
            c = *byte;
            i += 2;
        } else if (c == '+' && form) {
            // Only a plain + becomes a blank; %2B was decoded in the branch above and stays a plus
            // sign.
            c = ' ';
        }
        // Tested after decoding, so %0A is refused just like a plain line feed. Without the cast,
        // bytes from 0x80 up, as in UTF-8 names, could count as negative and be refused too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        out += c;
    }
    return out;
}

// Walks the pairs between the & signs and returns at the first one with this name, even if its
// value does not decode; a later duplicate is not looked at. The name is compared as sent, without
// decoding.
std::optional<std::string> formField(std::string_view body, std::string_view name) {
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name)
            return percentDecoded(pair.substr(equals + 1), true);
        // The last pair has no & behind it, so end + 1 would pass the end of body; the minimum
        // empties it and ends the loop.
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    return std::nullopt;
}

std::string cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const std::size_t end = std::min(header.find(';'), header.size());
        std::string_view pair = header.substr(0, end);
        // Browsers put a blank after each semicolon of the Cookie header.
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // Requiring the = right behind the name keeps a cookie called webmimic_session2 from
        // matching webmimic_session. The first match wins.
        if (startsWith(pair, name) && pair.size() > name.size() && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        header.remove_prefix(std::min(end + 1, header.size()));
    }
    return "";
}

HttpResponse Gate::json(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json";
    response.body = std::move(body);
    return response;
}

HttpResponse Gate::problem(int status, std::string_view message) {
    return json(status, jsonText(nlohmann::json{{"error", message}}));
}

HttpResponse Gate::png(std::string bytes, std::uint32_t cycle) {
    HttpResponse response;
    response.contentType = "image/png";
    response.body = std::move(bytes);
    response.headers.emplace_back("X-Mimic-Cycle", std::to_string(cycle));
    return response;
}

// Appends without looking for entries already there, so it should run once per response.
void Gate::finish(HttpResponse& response) const {
    auto& h = response.headers;
    h.emplace_back("Cache-Control", "no-store");
    h.emplace_back("X-Content-Type-Options", "nosniff");
    h.emplace_back("X-Frame-Options", "DENY");
    h.emplace_back("Referrer-Policy", "same-origin");
    // default-src 'none' blocks whatever the later directives do not allow. Inline scripts and
    // styles are blocked as well, so pages must load theirs from files under /assets/.
    h.emplace_back("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
                   "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    if (m_secure)
        h.emplace_back("Strict-Transport-Security", "max-age=31536000");
}

HttpResponse Gate::page(std::string_view name) {
    const Asset* asset = findAsset(name);
    // Names passed here are fixed in the code or were looked up first, so a missing asset is the
    // server's fault and not a 404.
    if (!asset)
        return problem(500, "the page is missing from this build");
    HttpResponse response;
    response.contentType = std::string(asset->contentType);
    response.body = std::string(asset->body);
    return response;
}

HttpResponse Gate::loginPage(int status, std::string_view message) {
    HttpResponse response = page("login.html");
    response.status = status;
    // With an empty message the mark stays in the page, where it is an HTML comment the browser
    // does not show. The size less 1 leaves out the terminating NUL, so exactly the 14 characters
    // of the mark are replaced.
    if (const std::size_t at = response.body.find(kMessageMark); at != std::string::npos && !message.empty())
        response.body.replace(at, sizeof kMessageMark - 1,
                              "<p class=\"message\" role=\"alert\">" + htmlEscaped(message) + "</p>");
    return response;
}

const Session* Gate::sessionOf(const HttpRequest& request) {
    const std::string id = cookieValue(request.cookie, kSessionCookie);
    // An id is 64 lower-case hex digits; other cookie values, the empty one of a missing cookie
    // included, end here without a table lookup.
    if (id.size() != 64 || !std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return nullptr;
    return m_sessions.find(id);
}

bool Gate::sameSite(const HttpRequest& request) const {
    if (request.origin.empty())
        return true;
    return lower(request.origin) == (m_secure ? "https://" : "http://") + lower(request.host);
}

Decision Gate::decide(const HttpRequest& request) {
    // The leading slash is needed because the routes below compare paths only; a target in
    // absolute form, with scheme and host, gets a 400.
    if (request.target.empty() || request.target[0] != '/' || request.target.size() > kMaxTarget)
        return problem(400, "bad request target");
    const std::string_view target = request.target;
    // The query plays no part in routing. Without a ? find returns npos and substr keeps the whole
    // target.
    const std::string_view path = target.substr(0, target.find('?'));
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // Must come before the session check, or a visitor without a session would be redirected from
    // /login to /login without end.
    if (path == "/login") {
        if (get)
            return loginPage(200, "");
        if (post)
            return signIn(request);
        return methodNotAllowed("GET, POST");
    }
    // The sign-in page needs its style sheet before there is a session; other assets are served by
    // decideWithSession.
    if (path == "/assets/style.css") {
        if (!get)
            return methodNotAllowed("GET");
        return page("style.css");
    }
    const Session* session = sessionOf(request);
    if (!session) {
        if (isPage(path))
            return redirect("/login");
        return problem(401, "sign in first");
    }
    return decideWithSession(request, path, *session);
}

Decision Gate::decideWithSession(const HttpRequest& request, std::string_view path, const Session& session) {
    const bool get = request.method == "GET";
    if (path == "/logout")
        return request.method == "POST" ? signOut(request, session) : methodNotAllowed("POST");
    if (path == "/")
        return get ? Decision(redirect("/mimics")) : Decision(methodNotAllowed("GET"));
    if (path == "/mimics")
        return get ? Decision(page("mimics.html")) : Decision(methodNotAllowed("GET"));
    if (path == "/api/session") {
        if (!get)
            return methodNotAllowed("GET");
        return json(200,
                    jsonText(nlohmann::json{
                        {"user", session.user}, {"role", roleName(session.role)}, {"csrf", session.csrf}}));
    }
    if (path == "/api/mimics") {
        if (!get)
            return methodNotAllowed("GET");
        nlohmann::json names = nlohmann::json::array();
        // Names are converted to UTF-8 because JSON requires it, and find on the catalog expects
        // that form back in a URL.
        for (const std::string& name : m_catalog.names())
            names.push_back(ri32db::Utf8FromCp1252(name));
        return json(200, jsonText(names));
    }
    if (const auto file = lastSegment(path, "/assets/")) {
        if (!get)
            return methodNotAllowed("GET");
        const std::optional<std::string> name = percentDecoded(*file, false);
        // HTML pages are served only through their own routes, where loginPage can fill in the
        // message and mimicRequest can check the mimic. Looking the asset up here turns an unknown
        // name into a 404 instead of the 500 of page.
        if (!name || name->find(".html") != std::string::npos || !findAsset(*name))
            return problem(404, "no such file");
        return page(*name);
    }
    return mimicRequest(request, path, session);
}

Decision Gate::mimicRequest(const HttpRequest& request, std::string_view path, const Session& session) {
    enum class Kind { View, Picture, Input, Save, Revert, Layout, Socket };
    std::optional<std::string_view> segment;
    Kind kind = Kind::View;
    // Segments are still percent-encoded while the path is matched, so a mimic name with a slash
    // works when it is sent as %2F: /view/A%2FB is one segment and decodes to A/B further down.
    if ((segment = lastSegment(path, "/view/")))
        kind = Kind::View;
    else if ((segment = lastSegment(path, "/mimic/", ".png")))
        kind = Kind::Picture;
    else if ((segment = lastSegment(path, "/api/mimic/", "/input")))
        kind = Kind::Input;
    else if ((segment = lastSegment(path, "/api/mimic/", "/save")))
        kind = Kind::Save;
    else if ((segment = lastSegment(path, "/api/mimic/", "/revert")))
        kind = Kind::Revert;
    else if ((segment = lastSegment(path, "/api/mimic/", "/layout")))
        kind = Kind::Layout;
    else if ((segment = lastSegment(path, "/ws/")))
        kind = Kind::Socket;
    else
        return problem(404, "no such page");
    // These three change something and take POST; the others only read. The method is checked
    // before the name, so a wrong method gets 405 even for an unknown mimic.
    const bool post = kind == Kind::Input || kind == Kind::Save || kind == Kind::Revert;
    if (request.method != (post ? "POST" : "GET"))
        return methodNotAllowed(post ? "POST" : "GET");
    const std::optional<std::string> utf8 = percentDecoded(*segment, false);
    if (!utf8)
        return problem(400, "bad mimic name");
    // From here on the catalog's own code-page name is used, not the text the browser sent.
    const std::optional<std::string> name = m_catalog.find(*utf8);
    if (!name)
        return problem(404, "no such mimic");
    switch (kind) {
    case Kind::View:
        // The same page serves every mimic; the lookup above has already answered 404 for unknown
        // names.
        return page("view.html");
    case Kind::Picture:
        return SendPicture{*name};
    case Kind::Socket:
        if (!request.websocket)
            return problem(400, "the live mimic is a WebSocket");
        // No token is compared for an upgrade at this point, only the origin. OpenViewer takes a
        // copy of the session, so it does not depend on the session table afterwards.
        if (!sameSite(request))
            return problem(403, "the request comes from another site");
        return OpenViewer{*name, session};
    case Kind::Layout:
        return SendLayout{*name, SendLayout::Action::Read, session.user};
    case Kind::Input:
    case Kind::Save:
    case Kind::Revert:
        break;
    }
    // Only Input, Save and Revert get this far. They need the token of the session as well as the
    // right origin, and the role is looked at after that.
    if (!sameSite(request) || !sameSecret(request.csrf, session.csrf))
        return problem(403, "the request has no valid anti-forgery token");
    if (session.role != Role::Operator)
        return problem(403, kind == Kind::Input ? "only operators can select or move views"
                                                : "only operators can save or revert layouts");
    if (kind != Kind::Input)
        return SendLayout{*name, kind == Kind::Save ? SendLayout::Action::Save : SendLayout::Action::Revert,
                          session.user};
    // The size of the mimic is not known here, so the event is parsed against the largest sides
    // allowed. A string in the result is the reason for refusal; otherwise the body goes on
    // unchanged.
    const auto event = parseInput(request.body, MimicSize{kMaxInputSide, kMaxInputSide});
    if (const auto* why = std::get_if<std::string>(&event))
        return problem(400, *why);
    return SendInput{*name, request.body};
}

Decision Gate::signIn(const HttpRequest& request) {
    if (!sameSite(request))
        return loginPage(403, "The sign-in came from another site.");
    // Asked before the form is read, so a client that has to wait causes no password check.
    // Retry-After repeats the seconds of the message for programs.
    if (const long wait = m_limiter.refusedFor(request.client); wait > 0) {
        HttpResponse response =
            loginPage(429, "Too many failed sign-ins: try again in " + std::to_string(wait) + " seconds.");
        response.headers.emplace_back("Retry-After", std::to_string(wait));
        return response;
    }
    // Only the beginning is compared, because a parameter such as ; charset=UTF-8 may follow the
    // type.
    if (!startsWith(lower(request.contentType), kFormType))
        return loginPage(400, "The sign-in form was not sent as a form.");
    std::optional<std::string> user = formField(request.body, "user");
    std::optional<std::string> password = formField(request.body, "password");
    if (!user || !password)
        return loginPage(400, "Give a user name and a password.");
    // Counted before the password is checked, so sign-ins still waiting for their result count
    // too; signedIn reports the success later. Requests refused above, such as an incomplete form,
    // are not counted.
    m_limiter.attempted(request.client);
    return CheckSignIn{std::move(*user), std::move(*password), request.client};
}

HttpResponse Gate::signedIn(const CheckSignIn& check, const Account* account) {
    // A null account gives the same text for an unknown user and a wrong password, so the answer
    // does not tell which names exist.
    if (!account)
        return loginPage(401, "Wrong user name or password.");
    m_limiter.succeeded(check.client);
    const Session& session = m_sessions.create(account->name, account->role);
    HttpResponse response = redirect("/mimics");
    // HttpOnly hides the id from scripts, which get the token from /api/session instead.
    // SameSite=Strict keeps the browser from sending the cookie with requests that start on other
    // sites. Max-Age follows the absolute limit of the session table.
    std::string cookie = std::string(kSessionCookie) + "=" + session.id +
                         "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                         std::to_string(m_sessions.limits().absolute.count());
    if (m_secure)
        cookie += "; Secure";
    response.headers.emplace_back("Set-Cookie", std::move(cookie));
    return response;
}

HttpResponse Gate::signOut(const HttpRequest& request, const Session& session) {
    // A plain HTML form cannot set a header, so the token may also come in the field csrf; the
    // header wins when both are there. A missing field gives an empty token.
    const std::string token =
        !request.csrf.empty() ? request.csrf : formField(request.body, "csrf").value_or(std::string());
    if (!sameSite(request) || !sameSecret(token, session.csrf))
        return problem(403, "the request has no valid anti-forgery token");
    // The token is compared first, since session is not to be read once it has been removed.
    m_sessions.remove(session.id);
    HttpResponse response = redirect("/login");
    // Max-Age=0 makes the browser drop the cookie. Name and Path must equal those set in signedIn,
    // or the browser would take it for a different cookie and keep the old one.
    std::string cookie = std::string(kSessionCookie) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0";
    if (m_secure)
        cookie += "; Secure";
    response.headers.emplace_back("Set-Cookie", std::move(cookie));
    return response;
}

} // namespace webmimic
