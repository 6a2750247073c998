// The web host under the load of many live viewers: webmimic on the sample plant (on 127.0.0.1, a free
// port) and N synthetic viewers, each a WebSocket of its own on the Plant mimic, for a bounded time.
// Measured: the latency from the end of a poll cycle (stamped into every update by the worker, on the
// monotonic clock every process shares) to the update's arrival at each viewer, its median and 99th
// percentile; the bytes of an update against the whole frame as PNG (its reference, fetched in the same
// run); the server's and the worker's CPU time per poll cycle; and their resident memory when the
// viewers are connected and at the end.
//
//   webmimic_load [--viewers N] [--seconds S] [--interval MS]      (defaults 50, 60, 1000)
#include "FrameUpdate.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr char kUser[] = "loadtest";
constexpr char kPassword[] = "load-test-password";

struct Options {
    int viewers = 50;
    int seconds = 60;
    int intervalMs = 1000;
};

// A program started with a pipe to its standard input and one from its standard output.
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
};

Child start(const std::vector<std::string>& argv, const std::string& directory) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        std::exit(1);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    child.in = toChild[1];
    child.out = fromChild[0];
    return child;
}

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The CPU time of all threads of a process in milliseconds (the scheduler's nanoseconds), and its
// resident memory in KiB.
double cpuMs(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double running = 0;
        if (schedstat >> running)
            ns += running;
    }
    return ns / 1e6;
}

long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

pid_t childOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent)
            return std::stoi(name);
    }
    return -1;
}

http::response<http::string_body> request(tcp::endpoint server, http::verb verb, const std::string& target,
                                          const std::string& cookie, const std::string& body) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(server);
    http::request<http::string_body> req{verb, target, 11};
    req.set(http::field::host, "127.0.0.1");
    if (!cookie.empty())
        req.set(http::field::cookie, cookie);
    if (!body.empty()) {
        req.set(http::field::content_type, "application/x-www-form-urlencoded");
        req.body() = body;
    }
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return res;
}

struct Tally {
    std::vector<double> latenciesMs;
    std::vector<std::size_t> updateBytes;
    std::uint32_t firstCycle = 0;
    std::uint32_t lastCycle = 0;
    int framesSeen = 0;
    bool counting = false;
};

class Viewer : public std::enable_shared_from_this<Viewer> {
public:
    Viewer(asio::io_context& io, Tally& tally) : m_ws(io), m_tally(tally) {}

    void open(tcp::endpoint server, std::string cookie, std::string csrf) {
        m_cookie = std::move(cookie);
        m_hello = "{\"t\":\"hello\",\"csrf\":\"" + csrf + "\"}";
        beast::get_lowest_layer(m_ws).async_connect(
            server, [self = shared_from_this()](const beast::error_code& ec) {
                if (ec)
                    return self->fail("connect", ec);
                self->m_ws.set_option(
                    websocket::stream_base::decorator([cookie = self->m_cookie](websocket::request_type& r) {
                        r.set(http::field::cookie, cookie);
                        r.set(http::field::origin, "http://127.0.0.1");
                    }));
                self->m_ws.async_handshake("127.0.0.1", "/ws/Plant", [self](const beast::error_code& ec2) {
                    if (ec2)
                        return self->fail("handshake", ec2);
                    self->m_ws.text(true);
                    self->m_ws.async_write(asio::buffer(self->m_hello),
                                           [self](const beast::error_code& ec3, std::size_t) {
                                               if (ec3)
                                                   return self->fail("hello", ec3);
                                               self->read();
                                           });
                });
            });
    }

    void close() {
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
    }
    bool hasFrame() const { return m_frame; }

private:
    void read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
            if (ec)
                return;
            const std::uint64_t arrived = webmimic::monotonicMicros();
            if (!self->m_ws.got_text()) {
                const std::string bytes = beast::buffers_to_string(self->m_buffer.data());
                self->arrived(bytes, arrived);
            }
            self->m_buffer.consume(self->m_buffer.size());
            self->read();
        });
    }

    void arrived(const std::string& bytes, std::uint64_t at) {
        const auto update = webmimic::decodeUpdate(bytes);
        if (!update)
            return;
        if (update->header.whole) {
            m_frame = true;
            return;
        }
        if (!m_tally.counting)
            return;
        m_tally.latenciesMs.push_back(static_cast<double>(at - update->header.pollEndMicros) / 1000.0);
        m_tally.updateBytes.push_back(bytes.size());
        if (!m_tally.firstCycle)
            m_tally.firstCycle = update->header.cycle;
        m_tally.lastCycle = std::max(m_tally.lastCycle, update->header.cycle);
    }

    void fail(const char* what, const beast::error_code& ec) {
        std::cerr << "viewer: " << what << ": " << ec.message() << "\n";
    }

    websocket::stream<beast::tcp_stream> m_ws;
    Tally& m_tally;
    beast::flat_buffer m_buffer;
    std::string m_cookie;
    std::string m_hello;
    bool m_frame = false;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

bool parseArg(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        int* target = arg == "--viewers"    ? &options.viewers
                      : arg == "--seconds"  ? &options.seconds
                      : arg == "--interval" ? &options.intervalMs
                                            : nullptr;
        if (!target || !parseArg(argv[i + 1], *target)) {
            std::cerr << "usage: webmimic_load [--viewers N] [--seconds S] [--interval MS]\n";
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::string build = DERODE_BINARY_DIR;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("webmimic-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string users = (scratch / "users").string();

    Child add = start({WEBMIMIC_PATH, "user", "add", "--users", users, kUser, "--role", "viewer"}, build);
    const std::string line = std::string(kPassword) + "\n";
    if (write(add.in, line.data(), line.size()) < 0)
        return 1;
    close(add.in);
    int status = 0;
    waitpid(add.pid, &status, 0);

    setenv("WINDIR", (build + "/samples/plant").c_str(), 1);
    Child server = start({WEBMIMIC_PATH, "--db", "samples/plant/ri32.sqlite", "--users", users, "--listen",
                          "127.0.0.1:0", "--simulate", "--interval", std::to_string(options.intervalMs)},
                         build);
    const std::string listening = readLine(server.out);
    const std::size_t colon = listening.rfind(':');
    if (colon == std::string::npos) {
        std::cerr << "the server did not start\n";
        return 1;
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(std::stoi(listening.substr(colon + 1))));

    auto signedIn = request(endpoint, http::verb::post, "/login", "",
                            std::string("user=") + kUser + "&password=" + kPassword);
    const std::string cookie = std::string(signedIn[http::field::set_cookie])
                                   .substr(0, std::string(signedIn[http::field::set_cookie]).find(';'));
    const std::string session = request(endpoint, http::verb::get, "/api/session", cookie, "").body();
    const std::size_t token = session.find("\"csrf\":\"") + 8;
    const std::string csrf = session.substr(token, 64);
    request(endpoint, http::verb::get, "/mimic/Plant.png", cookie, ""); // the worker starts

    asio::io_context io(1);
    Tally tally;
    std::vector<std::shared_ptr<Viewer>> viewers;
    for (int i = 0; i < options.viewers; ++i) {
        viewers.push_back(std::make_shared<Viewer>(io, tally));
        viewers.back()->open(endpoint, cookie, csrf);
    }
    // Everyone has the whole frame (at most 60 s), then the measured time starts.
    const auto connectEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < connectEnd &&
           !std::all_of(viewers.begin(), viewers.end(), [](const auto& v) { return v->hasFrame(); }))
        io.run_for(std::chrono::milliseconds(50));
    const pid_t worker = childOf(server.pid);
    const double serverCpu0 = cpuMs(server.pid);
    const double workerCpu0 = cpuMs(worker);
    const long serverRss0 = rssKiB(server.pid);
    const long workerRss0 = rssKiB(worker);
    tally.counting = true;
    io.run_for(std::chrono::seconds(options.seconds));
    tally.counting = false;
    const double serverCpu = cpuMs(server.pid) - serverCpu0;
    const double workerCpu = cpuMs(worker) - workerCpu0;
    const long serverRss1 = rssKiB(server.pid);
    const long workerRss1 = rssKiB(worker);
    // The reference: the whole frame as PNG, as the values stand now.
    const std::size_t wholeFrame =
        request(endpoint, http::verb::get, "/mimic/Plant.png", cookie, "").body().size();
    for (auto& viewer : viewers)
        viewer->close();
    io.run_for(std::chrono::milliseconds(200));

    kill(server.pid, SIGTERM);
    waitpid(server.pid, &status, 0);
    std::filesystem::remove_all(scratch);

    const int connected = static_cast<int>(
        std::count_if(viewers.begin(), viewers.end(), [](const auto& v) { return v->hasFrame(); }));
    const double cycles =
        tally.lastCycle >= tally.firstCycle && tally.firstCycle ? tally.lastCycle - tally.firstCycle + 1 : 0;
    double bytes = 0;
    for (std::size_t b : tally.updateBytes)
        bytes += static_cast<double>(b);
    const double perUpdate =
        tally.updateBytes.empty() ? 0 : bytes / static_cast<double>(tally.updateBytes.size());
    std::printf("viewers connected         %d of %d\n", connected, options.viewers);
    std::printf("measured                  %d s, poll interval %d ms, %.0f cycles\n", options.seconds,
                options.intervalMs, cycles);
    std::printf("updates received          %zu\n", tally.latenciesMs.size());
    std::printf("latency poll end -> viewer median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                percentile(tally.latenciesMs, 0.5), percentile(tally.latenciesMs, 0.99),
                percentile(tally.latenciesMs, 1.0));
    std::printf("bytes per update          %.0f (whole frame as PNG: %zu, %.1f %%)\n", perUpdate, wholeFrame,
                wholeFrame ? 100.0 * perUpdate / static_cast<double>(wholeFrame) : 0.0);
    if (cycles > 0)
        std::printf("CPU per cycle             server %.2f ms, worker %.2f ms\n", serverCpu / cycles,
                    workerCpu / cycles);
    std::printf("resident memory           server %.1f -> %.1f MiB, worker %.1f -> %.1f MiB\n",
                serverRss0 / 1024.0, serverRss1 / 1024.0, workerRss0 / 1024.0, workerRss1 / 1024.0);
    return connected == options.viewers && !tally.latenciesMs.empty() ? 0 : 1;
}
