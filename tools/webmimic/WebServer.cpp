/*
 * Serves the mimics over HTTP or HTTPS and WebSocket. One thread runs the io_context and with it
 * the gate, the tables and the connections, so they need no locks; password checks run on a
 * separate pool and post their results back. Listener accepts a socket and starts an HttpSession,
 * which reads a request, has the gate decide and acts by the type of the decision. For a live
 * mimic the stream moves on into a ViewerSession, which attaches itself to the worker pool.
 * Connections live by the shared pointers their pending handlers hold.
 */
#include "WebServer.h"

#include "AccountBook.h"
#include "Gate.h"
#include "MimicCatalog.h"
#include "Sessions.h"
#include "ViewerLink.h"
#include "WorkerPool.h"

#include "CodePage.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <nlohmann/json.hpp>

#include <csignal>
#include <deque>
#include <iostream>
#include <memory>
#include <type_traits>

namespace webmimic {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Bounds the TLS handshake and, counted from readRequest, the wait of a kept connection for its
// next request together with the reading of it.
constexpr auto kRequestTimeout = std::chrono::seconds(30);
// The check also renews the session's idle time, so an idle limit must be longer than this, or
// sessions of open mimics would expire between two checks.
constexpr auto kSessionCheck = std::chrono::seconds(15);
constexpr std::size_t kMaxConnections = 1024;
constexpr std::size_t kMaxQueuedMessages = 64;
constexpr std::size_t kMaxHeaderBytes = 8192;

// What every connection shares.
struct Server {
    // serve fills this struct by position, so a member added or moved here needs the same change
    // there.
    asio::io_context& io;
    asio::thread_pool& hashing;
    SessionTable& sessions;
    AccountBook& accounts;
    Gate& gate;
    WorkerPool& pool;
    std::string dummyHash; // checked for unknown users, so that they take as long as known ones
    std::size_t connections = 0;
    std::uint32_t nextViewer = 1;
};

// Who saved or reverted which mimic's layout, and what came of it.
void logLayoutChange(const SendLayout& layout, const WorkerAnswer& answer) {
    const nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
    // An answer that is not JSON, or lacks the member as a text, yields an empty outcome in the
    // log instead of an exception.
    const auto text = [&](const char* key) {
        return json.is_object() && json.contains(key) && json[key].is_string() ? json[key].get<std::string>()
                                                                               : std::string();
    };
    const std::string outcome = answer.status == 200 ? text("message") : text("error");
    std::cerr << "webmimic: mimic " << ri32db::PrintableFromCp1252(layout.mimic) << ", layout "
              << (layout.action == SendLayout::Action::Save ? "save" : "revert") << " by "
              << ri32db::PrintableUtf8(layout.user) << " (" << answer.status
              << "): " << ri32db::PrintableUtf8(outcome) << "\n";
}

// Counts a connection for as long as it lives.
class ConnectionCount {
public:
    // Being a member of both connection classes, it counts an upgraded connection twice for the
    // moment in which the HttpSession still exists beside its ViewerSession.
    explicit ConnectionCount(Server& server) : m_server(server) { ++m_server.connections; }
    ~ConnectionCount() { --m_server.connections; }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;

private:
    Server& m_server;
};

template <class Stream>
class ViewerSession : public Viewer, public std::enable_shared_from_this<ViewerSession<Stream>> {
public:
    ViewerSession(Stream&& stream, Server& server, OpenViewer open)
        : m_ws(std::move(stream)), m_server(server), m_count(server), m_id(server.nextViewer++),
          m_mimic(std::move(open.mimic)), m_sessionId(open.session.id), m_user(open.session.user),
          m_role(open.session.role), m_link(open.session.csrf, open.session.role), m_check(server.io) {}

    std::uint32_t id() const override { return m_id; }

    void accept(http::request<http::string_body> request) {
        // The deadline set for the HTTP request is still running on the stream; left on, it would
        // cut the live connection within 30 seconds. The WebSocket timeouts set next take its
        // place.
        beast::get_lowest_layer(m_ws).expires_never();
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        // A longer message makes the read fail. The limit is double so that a hello somewhat too
        // long still reaches validHello and is turned down with a close reason.
        m_ws.read_message_max(kMaxInputBytes * 2);
        m_ws.async_accept(request, [self = this->shared_from_this()](const beast::error_code& ec) {
            if (ec)
                return;
            // Attached only after the handshake, since the pool may send at once and nothing can
            // be sent on a WebSocket that is not open yet. A failed handshake returns above with
            // nothing to detach.
            self->m_server.pool.attach(self->m_mimic, self, self->m_user,
                                       std::string(roleName(self->m_role)));
            self->read();
            self->checkSession();
        });
    }

    void sendText(std::shared_ptr<const std::string> text) override { queue(std::move(text), false); }
    void sendBinary(std::shared_ptr<const std::string> bytes) override { queue(std::move(bytes), true); }

    // The first call settles code and reason, and later ones are ignored. If a message is being
    // written, the closing waits for it: the write's handler sees m_closing and calls closeNow.
    void close(std::uint16_t code, std::string reason) override {
        if (m_closing)
            return;
        m_closing = true;
        // A close frame has room for 123 bytes of reason after its two-byte code, so the text is
        // cut to 120.
        m_closeReason =
            websocket::close_reason(static_cast<websocket::close_code>(code), reason.substr(0, 120));
        if (!m_writing)
            closeNow();
    }

private:
    void read() {
        m_ws.async_read(m_buffer,
                        [self = this->shared_from_this()](const beast::error_code& ec, std::size_t) {
                            if (ec) {
                                self->ended();
                                return;
                            }
                            const std::string text = beast::buffers_to_string(self->m_buffer.data());
                            // async_read appends to the buffer, so without this the next message
                            // would arrive glued to this one.
                            self->m_buffer.consume(self->m_buffer.size());
                            self->onMessage(text, !self->m_ws.got_text());
                            if (!self->m_closing)
                                self->read();
                        });
    }

    void onMessage(const std::string& text, bool binary) {
        // While the pool has no size for the mimic, a default MimicSize is used, so that the hello
        // can be handled before the picture is ready.
        const MimicSize size = m_server.pool.readySize(m_mimic).value_or(MimicSize{});
        ViewerLink::Step step = m_link.onMessage(text, binary, size);
        if (step.close) {
            close(websocket::close_code::policy_error, "sign in and greet first");
            return;
        }
        if (step.reply)
            sendText(std::make_shared<const std::string>(std::move(*step.reply)));
        if (!step.input)
            return;
        // Looked up for each event, not only by the timer, so that input stops as soon as the
        // session has ended, not up to 15 seconds later. The lookup also restarts the idle time.
        const Session* session = m_server.sessions.find(m_sessionId);
        if (!session) {
            close(websocket::close_code::policy_error, "the session ended");
            return;
        }
        m_server.pool.input(m_mimic, m_id, *step.input);
    }

    // An open live mimic keeps its session in use; a session that ended (sign-out, its absolute age,
    // its account gone) closes the connection.
    void checkSession() {
        m_check.expires_after(kSessionCheck);
        m_check.async_wait([self = this->shared_from_this()](const beast::error_code& ec) {
            // Cancelling the timer arrives as an error. m_closing is tested as well because a wait
            // that had already run out when it was cancelled still comes without one.
            if (ec || self->m_closing)
                return;
            if (!self->m_server.sessions.find(self->m_sessionId)) {
                self->close(websocket::close_code::policy_error, "the session ended");
                return;
            }
            self->checkSession();
        });
    }

    void queue(std::shared_ptr<const std::string> message, bool binary) {
        if (m_closing)
            return;
        // The message being written stays at the front until its handler runs and counts here: 64
        // means one under way and 63 waiting, and the next one closes the connection.
        if (m_queue.size() >= kMaxQueuedMessages) {
            // The page cannot keep up: it reconnects and starts from a whole frame.
            close(websocket::close_code::try_again_later, "too slow");
            return;
        }
        m_queue.emplace_back(std::move(message), binary);
        if (!m_writing)
            writeNext();
    }

    // Needs a message in the queue and no write under way, as a WebSocket stream allows only one
    // write at a time. The handler starts the next one, so messages leave in the order they were
    // queued.
    void writeNext() {
        m_writing = true;
        const auto& [message, binary] = m_queue.front();
        // The text or binary mode belongs to the stream, not to the message, so it is set anew
        // before each write.
        m_ws.binary(binary);
        // The buffer only points at the text, which the front entry keeps alive. Appending to a
        // deque does not move its elements, and closeNow empties it only when no write is under
        // way.
        m_ws.async_write(asio::buffer(*message),
                         [self = this->shared_from_this()](const beast::error_code& ec, std::size_t) {
                             self->m_writing = false;
                             // A failed write only drops what is waiting; detaching from the pool
                             // is left to ended, on the read side.
                             if (ec) {
                                 self->m_queue.clear();
                                 return;
                             }
                             self->m_queue.pop_front();
                             if (self->m_closing)
                                 self->closeNow();
                             else if (!self->m_queue.empty())
                                 self->writeNext();
                         });
    }

    void closeNow() {
        m_queue.clear();
        // Cancelled so that the waiting handler lets go of its shared pointer now, not at the next
        // check.
        m_check.cancel();
        // The handler has nothing to do but hold the session until the closing handshake is over.
        m_ws.async_close(m_closeReason, [self = this->shared_from_this()](const beast::error_code&) {});
    }

    // Runs when a read fails, which is also how a browser that went away shows. m_closing makes
    // queue drop messages that still come and keeps close from acting on a dead stream.
    void ended() {
        m_check.cancel();
        m_closing = true;
        m_server.pool.detach(m_mimic, m_id);
    }

    websocket::stream<Stream> m_ws;
    Server& m_server;
    ConnectionCount m_count;
    std::uint32_t m_id;
    std::string m_mimic;
    // The id is kept, not a pointer to the session: the table erases entries on expiry and
    // sign-out, and a lookup by id then finds nothing.
    std::string m_sessionId;
    std::string m_user;
    // A copy from the opening of the connection. It cannot stay outdated for long, because
    // keepOnly ends the sessions of an account whose role changed and checkSession then closes the
    // connection.
    Role m_role;
    ViewerLink m_link;
    asio::steady_timer m_check;
    beast::flat_buffer m_buffer;
    std::deque<std::pair<std::shared_ptr<const std::string>, bool>> m_queue;
    bool m_writing = false;
    bool m_closing = false;
    websocket::close_reason m_closeReason;
};

template <class Stream> class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream&& stream, Server& server, std::string client)
        : m_stream(std::move(stream)), m_server(server), m_count(server), m_client(std::move(client)) {}

    void run() { readRequest(); }

    // TLS first: the handshake.
    void handshake() {
        beast::get_lowest_layer(m_stream).expires_after(kRequestTimeout);
        // When the handshake fails, no further operation starts, so the last shared pointer goes
        // and the socket closes with it.
        m_stream.async_handshake(asio::ssl::stream_base::server,
                                 [self = this->shared_from_this()](const beast::error_code& ec) {
                                     if (!ec)
                                         self->readRequest();
                                 });
    }

private:
    void readRequest() {
        // A parser serves for one message only, so each request gets a new one, and the limits
        // must be set before the reading starts.
        m_parser.emplace();
        m_parser->header_limit(kMaxHeaderBytes);
        m_parser->body_limit(kMaxBodyBytes);
        beast::get_lowest_layer(m_stream).expires_after(kRequestTimeout);
        // m_buffer outlives the request on purpose: it may already hold the first bytes of the
        // next one.
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](const beast::error_code& ec, std::size_t) {
                             self->onRead(ec);
                         });
    }

    void onRead(const beast::error_code& ec) {
        // The client finished, or the time ran out: there is no request to answer, so the
        // connection just ends.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted) {
            close();
            return;
        }
        if (ec) {
            // A request too large or malformed: answered, then the connection ends.
            m_keepAlive = false;
            // The request may have failed before its version was known, so the answer goes out as
            // HTTP/1.1, which Beast writes as 11.
            m_version = 11;
            const int status = ec == http::error::body_limit     ? 413
                               : ec == http::error::header_limit ? 431
                                                                 : 400;
            respond(Gate::problem(status, "the request cannot be read"));
            return;
        }
        handle(m_parser->release());
    }

    void handle(http::request<http::string_body> request) {
        // Version and keep-alive are stored because the answer may be written much later, from a
        // callback that no longer has the request.
        m_version = request.version();
        m_keepAlive = request.keep_alive();
        HttpRequest r;
        r.method = std::string(request.method_string());
        r.target = std::string(request.target());
        r.cookie = std::string(request[http::field::cookie]);
        r.origin = std::string(request[http::field::origin]);
        r.host = std::string(request[http::field::host]);
        // A header that is absent gives an empty text, here as for the fields around it.
        r.csrf = std::string(request["X-CSRF-Token"]);
        r.contentType = std::string(request[http::field::content_type]);
        r.body = request.body();
        r.client = m_client;
        r.websocket = websocket::is_upgrade(request);
        Decision decision = m_server.gate.decide(r);
        // The overloads of act take the alternatives of Decision, so a new alternative does not
        // compile until it has one. The request goes along for OpenViewer, whose WebSocket
        // handshake needs its headers.
        std::visit([&](auto&& next) { act(std::move(next), request); }, std::move(decision));
    }

    void act(HttpResponse response, http::request<http::string_body>&) { respond(std::move(response)); }

    void act(CheckSignIn check, http::request<http::string_body>&) {
        const std::vector<Account>& accounts = m_server.accounts.current();
        const Account* account = findAccount(accounts, check.user);
        // The account is copied, since the account book may change on the io thread while the
        // password is being checked on another.
        auto found = std::make_shared<std::optional<Account>>(account ? std::optional<Account>(*account)
                                                                      : std::nullopt);
        const std::string hash = account ? account->hash : m_server.dummyHash;
        auto shared = std::make_shared<CheckSignIn>(std::move(check));
        asio::post(m_server.hashing, [self = this->shared_from_this(), shared, found, hash] {
            // verifyPassword must stay on the left: with the test for a known user first, the &&
            // would skip the slow check for unknown names, and the quick answer would tell them
            // apart.
            const bool matches = verifyPassword(hash, shared->password) && found->has_value();
            // Back to the io thread before the gate and the stream are touched, as neither is used
            // from the hashing threads.
            asio::post(self->m_server.io, [self, shared, found, matches] {
                self->respond(self->m_server.gate.signedIn(*shared, matches ? &found->value() : nullptr));
            });
        });
    }

    void act(SendPicture picture, http::request<http::string_body>&) {
        // The answer may come after this function has returned; the captured pointer keeps the
        // connection open until then. Only status 200 carries a picture, anything else is sent as
        // JSON.
        m_server.pool.picture(picture.mimic, [self = this->shared_from_this()](WorkerAnswer answer) {
            self->respond(answer.status == 200 ? Gate::png(std::move(answer.body), answer.cycle)
                                               : Gate::json(answer.status, std::move(answer.body)));
        });
    }

    void act(SendInput input, http::request<http::string_body>&) {
        m_server.pool.scriptInput(input.mimic, input.event,
                                  [self = this->shared_from_this()](WorkerAnswer answer) {
                                      self->respond(Gate::json(answer.status, std::move(answer.body)));
                                  });
    }

    void act(SendLayout layout, http::request<http::string_body>&) {
        using Action = SendLayout::Action;
        const WireType type = layout.action == Action::Save     ? WireType::Save
                              : layout.action == Action::Revert ? WireType::Revert
                                                                : WireType::Layout;
        // The callback takes its own copy of layout, because the log line needs the mimic, the
        // action and the user once the worker has answered.
        m_server.pool.layout(layout.mimic, type,
                             [self = this->shared_from_this(), layout](WorkerAnswer answer) {
                                 if (layout.action != Action::Read)
                                     logLayoutChange(layout, answer);
                                 self->respond(Gate::json(answer.status, std::move(answer.body)));
                             });
    }

    void act(OpenViewer open, http::request<http::string_body>& request) {
        // From here on the stream belongs to the viewer, and this object must not use it again. No
        // HTTP operation is pending on it at this point, and this session ends when the current
        // handler returns.
        auto viewer = std::make_shared<ViewerSession<Stream>>(std::move(m_stream), m_server, std::move(open));
        viewer->accept(std::move(request));
    }

    // The end of the connection: TLS says goodbye first, and the session lives until it has.
    void close() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            // Tells the client that nothing more will come; the socket itself closes when the
            // session is destroyed.
            beast::error_code ignored;
            m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        } else {
            // A new deadline, so that a client that never answers the TLS goodbye holds the
            // session for five seconds at most.
            beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(5));
            m_stream.async_shutdown([self = this->shared_from_this()](const beast::error_code&) {});
        }
    }

    void respond(HttpResponse response) {
        // Must come before the message is built, since status, headers and body are taken from the
        // response below.
        m_server.gate.finish(response);
        // async_write works on the message by reference, so it is shared with the handler, which
        // keeps it until the write is over.
        auto message = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(response.status), m_version);
        message->set(http::field::server, "webmimic");
        if (!response.contentType.empty())
            message->set(http::field::content_type, response.contentType);
        // insert keeps repeated names as separate lines, where set would leave only the last, for
        // instance of two Set-Cookie headers.
        for (const auto& [name, value] : response.headers)
            message->insert(name, value);
        message->body() = std::move(response.body);
        message->keep_alive(m_keepAlive);
        // Sets the Content-Length from the body, so it has to follow the line that fills it.
        message->prepare_payload();
        http::async_write(
            m_stream, *message,
            [self = this->shared_from_this(), message](const beast::error_code& ec, std::size_t) {
                if (ec)
                    return;
                // The next request is read only after this answer is written, so a connection
                // handles one request at a time and answers stay in order.
                if (self->m_keepAlive)
                    self->readRequest();
                else
                    self->close();
            });
    }

    Stream m_stream;
    Server& m_server;
    ConnectionCount m_count;
    std::string m_client;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    unsigned m_version = 11;
    bool m_keepAlive = false;
};

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // A null tls means plain HTTP; the context is only borrowed, and serve owns it.
    Listener(Server& server, asio::ssl::context* tls) : m_server(server), m_tls(tls), m_acceptor(server.io) {}

    // Returns an empty text on success. Each step runs only when the one before it worked, so the
    // message is that of the first failure.
    std::string open(const tcp::endpoint& endpoint) {
        beast::error_code ec;
        m_acceptor.open(endpoint.protocol(), ec);
        // Lets a restarted server bind its port while connections of the previous run are still
        // winding down.
        if (!ec)
            m_acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec)
            m_acceptor.bind(endpoint, ec);
        if (!ec)
            m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
        return ec ? ec.message() : "";
    }
    // Asked of the socket, not taken from the options, so that port 0 shows the number the system
    // picked.
    unsigned short port() const { return m_acceptor.local_endpoint().port(); }
    void close() {
        beast::error_code ignored;
        m_acceptor.close(ignored);
    }

    void accept() {
        m_acceptor.async_accept([self = shared_from_this()](const beast::error_code& ec, tcp::socket socket) {
            // Closing the acceptor ends the loop here. After another error, such as a client that
            // gave up early, accepting goes on.
            if (ec == asio::error::operation_aborted)
                return;
            if (!ec)
                self->start(std::move(socket));
            self->accept();
        });
    }

private:
    void start(tcp::socket socket) {
        if (m_server.connections >= kMaxConnections)
            return; // the socket closes
        beast::error_code ec;
        // Fails when the client has already gone; the socket then closes on return and no session
        // is made.
        const tcp::endpoint peer = socket.remote_endpoint(ec);
        if (ec)
            return;
        // Sends small messages at once instead of holding them back to fill a packet. A failure is
        // ignored, as the connection works without it.
        socket.set_option(tcp::no_delay(true), ec);
        const std::string client = peer.address().to_string();
        if (m_tls)
            std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *m_tls), m_server,
                client)
                ->handshake();
        else
            std::make_shared<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), m_server,
                                                             client)
                ->run();
    }

    Server& m_server;
    asio::ssl::context* m_tls;
    tcp::acceptor m_acceptor;
};

std::string tlsContext(const ServerOptions& options, asio::ssl::context& context) {
    beast::error_code ec;
    // With the older versions switched off, TLS 1.2 is the lowest one a client can use.
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1,
                        ec);
    if (!ec)
        context.use_certificate_chain_file(options.tlsCert.string(), ec);
    if (ec)
        return "the certificate " + options.tlsCert.string() + ": " + ec.message();
    context.use_private_key_file(options.tlsKey.string(), asio::ssl::context::pem, ec);
    if (ec)
        return "the key " + options.tlsKey.string() + ": " + ec.message();
    return "";
}

} // namespace

// Sets everything up in order of dependence, then stays in io.run until a signal comes. Returns 0
// after a signal, 1 when something cannot be used or started, and 2 for a listening address that
// is no IP address.
int serve(const ServerOptions& options, const std::string& program) {
    if (!initCrypto()) {
        std::cerr << "webmimic: libsodium cannot start\n";
        return 1;
    }
    // Writing to a connection or pipe whose other end is gone would otherwise kill the process;
    // ignored, it becomes an ordinary error.
    std::signal(SIGPIPE, SIG_IGN);
    // The 1 tells Asio that a single thread will run this context, which the unlocked tables rely
    // on.
    asio::io_context io(1);
    SessionTable sessions(SessionLimits{options.sessionIdle, options.sessionMax});
    AccountBook accounts(options.users, sessions);
    if (std::string problems = accounts.load(); !problems.empty()) {
        std::cerr << "webmimic: the users file cannot be used:\n" << problems << "\n";
        return 1;
    }
    if (accounts.current().empty())
        std::cerr << "webmimic: warning: " << options.users.string()
                  << " holds no account, so nobody can sign in: add one with webmimic user add\n";
    SignInLimiter limiter;
    DatabaseCatalog catalog(options.database);
    if (catalog.names().empty()) {
        std::cerr << "webmimic: " << options.database.string() << " holds no mimic to show\n";
        return 1;
    }
    Gate gate(sessions, limiter, catalog, options.tls());
    WorkerPool pool(
        io, WorkerSpec{program, options.database, options.intervalMs, options.values, options.workerLinger});
    asio::thread_pool hashing(2);
    // The last value is the hash of a random token that is kept nowhere else, made by the same
    // function as real ones.
    Server server{io, hashing, sessions, accounts, gate, pool, hashPassword(randomToken())};

    std::unique_ptr<asio::ssl::context> tls;
    if (options.tls()) {
        tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        if (std::string problem = tlsContext(options, *tls); !problem.empty()) {
            std::cerr << "webmimic: " << problem << "\n";
            return 1;
        }
    }
    beast::error_code ec;
    const asio::ip::address address =
        asio::ip::make_address(options.host == "localhost" ? "127.0.0.1" : options.host, ec);
    if (ec) {
        std::cerr << "webmimic: --listen: " << options.host << " is no IP address\n";
        return 2;
    }
    auto listener = std::make_shared<Listener>(server, tls.get());
    if (std::string problem = listener->open(tcp::endpoint(address, options.port)); !problem.empty()) {
        std::cerr << "webmimic: cannot listen on " << options.host << ":" << options.port << ": " << problem
                  << "\n";
        return 1;
    }
    // Only registers the first accept; connections are served once io.run starts below.
    listener->accept();
    asio::signal_set stop(io, SIGINT, SIGTERM);
    // The references stay valid because serve does not return while the loop runs. New connections
    // stop first, then the workers, then the loop; handlers still pending after io.stop are not
    // run.
    stop.async_wait([&](const beast::error_code&, int) {
        listener->close();
        pool.stopAll();
        io.stop();
    });
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: ::1 with
    // port 8080 becomes [::1]:8080.
    const std::string shown = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    std::cout << "webmimic: listening on " << (options.tls() ? "https" : "http") << "://" << shown << ":"
              << listener->port() << "/" << std::endl;
    io.run();
    // Waits for the password checks still at work; what they post to the stopped loop is not run
    // any more.
    hashing.join();
    return 0;
}

} // namespace webmimic
