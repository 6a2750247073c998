// Everything a browser sends to the web host before any of it reaches a worker and the library: the
// request line, cookies, the anti-forgery token, the origin, the sign-in form, mimic names and paths,
// events, and the messages of a live connection, with and without a valid session. The input is text:
//   line 1  the session: "none", "viewer", "operator", or a Cookie header as it stands
//   line 2  the X-CSRF-Token header ("valid": the session's own)
//   line 3  the Origin header ("same": this server's)
//   line 4  METHOD TARGET
//   line 5  the Content-Type header
//   rest    the body; for a live connection, its messages one a line ("hello": the right greeting)
// What must hold: only the compiled-in files are served, nothing without a session but the sign-in page
// and its style sheet, no event and no layout save or revert without the operator role and the token,
// every event that goes on names a known action at a point inside the mimic, and every layout request
// names a mimic of the database.
#include "support/Check.h"

#include "Assets.h"
#include "Gate.h"
#include "ViewerLink.h"

#include "CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace webmimic;

constexpr MimicSize kPlant{960, 600};

class FixedCatalog : public MimicCatalog {
public:
    std::vector<std::string> names() override { return {"Pack", "Plant", "K\xE4lte"}; }
};

std::string_view nextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

bool isAsset(const std::string& body) {
    for (const Asset& asset : assets())
        if (asset.body == body)
            return true;
    return false;
}

void checkEvent(const InputEvent& event, MimicSize size) {
    FUZZ_CHECK(event.action >= InputEvent::Action::Click && event.action <= InputEvent::Action::Cancel);
    FUZZ_CHECK(size.contains(event.x, event.y));
    FUZZ_CHECK(event.toX.has_value() == event.toY.has_value());
    if (event.toX)
        FUZZ_CHECK(size.contains(*event.toX, *event.toY));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return initCrypto() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    SessionTable sessions{SessionLimits{}};
    SignInLimiter limiter;
    FixedCatalog catalog;
    Gate gate(sessions, limiter, catalog, false);
    const Session viewer = sessions.create("vera", Role::Viewer);
    const Session op = sessions.create("otto", Role::Operator);

    const std::string_view who = nextLine(input);
    const std::string_view csrf = nextLine(input);
    const std::string_view origin = nextLine(input);
    const std::string_view requestLine = nextLine(input);
    HttpRequest request;
    const Session* session = who == "viewer" ? &viewer : who == "operator" ? &op : nullptr;
    request.cookie = session         ? std::string(kSessionCookie) + "=" + session->id
                     : who == "none" ? ""
                                     : std::string(who);
    request.csrf = csrf == "valid" && session ? session->csrf : std::string(csrf);
    request.host = "127.0.0.1:8080";
    request.origin = origin == "same" ? "http://127.0.0.1:8080" : std::string(origin);
    const std::size_t blank = requestLine.find(' ');
    request.method = std::string(requestLine.substr(0, blank));
    request.target = blank == std::string_view::npos ? "" : std::string(requestLine.substr(blank + 1));
    request.contentType = std::string(nextLine(input));
    request.body = std::string(input.substr(0, kMaxBodyBytes));
    request.client = "127.0.0.1";
    request.websocket = request.method == "GET";
    const bool signedIn = session != nullptr;

    Decision decision = gate.decide(request);
    if (const auto* response = std::get_if<HttpResponse>(&decision)) {
        if (response->status == 200 && response->contentType != "application/json")
            FUZZ_CHECK(isAsset(response->body));
        if (!signedIn && response->status == 200)
            FUZZ_CHECK(response->body == findAsset("login.html")->body ||
                       response->body == findAsset("style.css")->body);
    } else if (const auto* check = std::get_if<CheckSignIn>(&decision)) {
        const Account account{check->user, Role::Viewer, ""};
        const HttpResponse answer = gate.signedIn(*check, check->password.size() % 2 ? &account : nullptr);
        FUZZ_CHECK(answer.status == 303 || answer.status == 401);
    } else if (const auto* picture = std::get_if<SendPicture>(&decision)) {
        FUZZ_CHECK(signedIn && catalog.find(ri32db::Utf8FromCp1252(picture->mimic)));
    } else if (const auto* event = std::get_if<SendInput>(&decision)) {
        // Only operators with their token get here; the worker's size is checked next, as the server does.
        FUZZ_CHECK(session == &op && request.csrf == op.csrf);
        const auto parsed = parseInput(event->event, kPlant);
        if (const auto* checked = std::get_if<InputEvent>(&parsed))
            checkEvent(*checked, kPlant);
    } else if (const auto* layout = std::get_if<SendLayout>(&decision)) {
        FUZZ_CHECK(signedIn && catalog.find(ri32db::Utf8FromCp1252(layout->mimic)));
        FUZZ_CHECK(layout->user == session->user);
        if (layout->action != SendLayout::Action::Read)
            FUZZ_CHECK(session == &op && request.csrf == op.csrf && request.method == "POST");
        else
            FUZZ_CHECK(request.method == "GET");
    } else if (const auto* open = std::get_if<OpenViewer>(&decision)) {
        FUZZ_CHECK(signedIn);
        ViewerLink link(open->session.csrf, open->session.role);
        std::string_view messages = request.body;
        while (!messages.empty()) {
            std::string message(nextLine(messages));
            if (message == "hello")
                message = R"({"t":"hello","csrf":")" + open->session.csrf + "\"}";
            const bool wasGreeted = link.greeted();
            const ViewerLink::Step step = link.onMessage(message, message.size() % 7 == 3, kPlant);
            if (step.input) {
                FUZZ_CHECK(wasGreeted && open->session.role == Role::Operator);
                checkEvent(*step.input, kPlant);
            }
            if (step.close)
                break;
        }
    }
    return 0;
}
