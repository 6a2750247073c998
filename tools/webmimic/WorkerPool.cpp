#include "WorkerPool.h"

#include "JsonText.h"

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <initializer_list>
#include <iostream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace webmimic {
namespace asio = boost::asio;
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kAnswerTimeout = std::chrono::seconds(20);
constexpr std::uint16_t kCloseRestart = 1012; // service restart: the page reconnects
constexpr std::uint16_t kCloseFailed = 1011;  // internal error: the mimic cannot be shown
constexpr int kWorkerFd = 3;
// A worker whose socket closed has this long to end by itself.
constexpr auto kExitGrace = std::chrono::seconds(5);

std::string u32(std::uint32_t value) {
    std::string out;
    putU32(out, value);
    return out;
}

// Starts PROGRAM worker ... with the child's end of a socket pair as descriptor 3; the parent's end,
// or -1 (errno set).
int spawnWorker(const std::vector<std::string>& argv, int& pid) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return -1;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        // Only what is safe between fork and exec. The worker ends when its socket closes, also when
        // the server dies.
        if (fds[1] == kWorkerFd)
            ::fcntl(kWorkerFd, F_SETFD, 0);
        else if (::dup2(fds[1], kWorkerFd) < 0)
            ::_exit(127);
        ::close_range(kWorkerFd + 1, ~0U, 0);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    pid = child;
    return fds[0];
}

} // namespace

struct WorkerPool::SignalWatch {
    explicit SignalWatch(asio::io_context& io) : signals(io, SIGCHLD) {}
    asio::signal_set signals;
};

class WorkerProcess : public std::enable_shared_from_this<WorkerProcess> {
public:
    WorkerProcess(WorkerPool& pool, asio::io_context& io, const WorkerSpec& spec, std::string mimic)
        : m_pool(pool), m_io(io), m_spec(spec), m_mimic(std::move(mimic)), m_socket(io), m_linger(io),
          m_startTimer(io) {}

    void start() {
        std::vector<std::string> argv{m_spec.program, "worker",
                                      "--db",         m_spec.database.string(),
                                      "--mimic",      m_mimic,
                                      "--fd",         std::to_string(kWorkerFd),
                                      "--interval",   std::to_string(m_spec.intervalMs)};
        for (std::string& arg : m_spec.values.arguments())
            argv.push_back(std::move(arg));
        const int fd = spawnWorker(argv, m_pid);
        if (fd >= 0)
            m_pool.m_running.insert(m_pid);
        if (fd < 0) {
            fail(std::string("cannot start a worker: ") + std::strerror(errno), false);
            return;
        }
        boost::system::error_code ec;
        m_socket.assign(asio::local::stream_protocol(), fd, ec);
        if (ec) {
            ::close(fd);
            fail("cannot talk to the worker: " + ec.message(), false);
            return;
        }
        m_startTimer.expires_after(kStartTimeout);
        m_startTimer.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            if (!ec && self->m_state == State::Starting)
                self->fail("the worker did not get ready in time", false);
        });
        read();
    }

    int pid() const { return m_pid; }
    bool gone() const { return m_state == State::Gone; }
    bool ready() const { return m_state == State::Ready; }

    void attach(std::shared_ptr<Viewer> viewer, const std::string& user, const std::string& role) {
        m_linger.cancel();
        const std::uint32_t id = viewer->id();
        m_viewers[id] = Attached{std::move(viewer), user, role, false};
        if (m_state == State::Ready)
            greet(id);
    }

    void detach(std::uint32_t id) {
        if (m_viewers.erase(id) == 0)
            return;
        send(WireType::Leave, u32(id));
        lingerIfIdle();
    }

    void input(std::uint32_t viewer, const InputEvent& event) {
        if (m_state == State::Ready && m_viewers.count(viewer))
            send(WireType::Input, u32(viewer) + u32(0) + inputJson(event));
    }

    void whenReady(std::function<void(std::optional<MimicSize>)> then) {
        if (m_state == State::Ready)
            then(m_size);
        else
            m_waiting.push_back(std::move(then));
    }

    void request(WireType type, const std::string& event, AnswerHandler done) {
        m_linger.cancel();
        const std::uint32_t id = m_nextRequest++;
        auto timer = std::make_shared<asio::steady_timer>(m_io, kAnswerTimeout);
        timer->async_wait([self = shared_from_this(), id](const boost::system::error_code& ec) {
            if (!ec)
                self->complete(
                    id, WorkerAnswer{504, "{\"error\":\"the mimic's worker did not answer in time\"}"});
        });
        m_pending[id] = Pending{std::move(done), timer};
        send(type, type == WireType::Input ? u32(0) + u32(id) + event : u32(id));
    }

    void stop() {
        if (m_state == State::Gone)
            return;
        m_state = State::Gone;
        end();
    }

    MimicSize size() const { return m_size; }

private:
    enum class State { Starting, Ready, Gone };
    struct Attached {
        std::shared_ptr<Viewer> viewer;
        std::string user;
        std::string role;
        bool joined = false;
    };
    struct Pending {
        AnswerHandler done;
        std::shared_ptr<asio::steady_timer> timer;
    };

    void read() {
        m_socket.async_read_some(
            asio::buffer(m_buffer),
            [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
                if (self->m_state == State::Gone)
                    return;
                if (ec) {
                    self->fail("", true);
                    return;
                }
                self->m_reader.feed(std::string_view(self->m_buffer.data(), n));
                while (std::optional<WireMessage> message = self->m_reader.next()) {
                    self->onMessage(std::move(*message));
                    if (self->m_state == State::Gone)
                        return;
                }
                if (self->m_reader.broken()) {
                    self->fail("", true);
                    return;
                }
                self->read();
            });
    }

    void onMessage(WireMessage message) {
        switch (message.type) {
        case WireType::Ready:
            onReady(message.payload);
            break;
        case WireType::Failed:
            fail(message.payload, false);
            break;
        case WireType::Update: {
            auto update = std::make_shared<const std::string>(std::move(message.payload));
            for (auto& [id, attached] : m_viewers)
                if (attached.joined)
                    attached.viewer->sendBinary(update);
            break;
        }
        case WireType::Frame:
            if (const auto viewer = getU32(message.payload, 0)) {
                const auto it = m_viewers.find(*viewer);
                if (it != m_viewers.end()) {
                    it->second.joined = true;
                    it->second.viewer->sendBinary(
                        std::make_shared<const std::string>(message.payload.substr(4)));
                }
            }
            break;
        case WireType::Tools:
            keepAndSendAll(std::move(message.payload), {"tools"});
            break;
        case WireType::LayoutState:
            keepAndSendAll(std::move(message.payload), {"unsaved", "revert"});
            break;
        case WireType::Answer: {
            const auto viewer = getU32(message.payload, 0);
            const auto request = getU32(message.payload, 4);
            if (!viewer || !request)
                break;
            std::string json = message.payload.substr(8);
            if (*request != 0) {
                complete(*request, WorkerAnswer{200, std::move(json)});
            } else if (const auto it = m_viewers.find(*viewer); it != m_viewers.end()) {
                it->second.viewer->sendText(std::make_shared<const std::string>(std::move(json)));
            }
            break;
        }
        case WireType::PictureData:
            if (const auto request = getU32(message.payload, 0); request && message.payload.size() > 8) {
                const std::uint32_t cycle = getU32(message.payload, 4).value_or(0);
                complete(*request, WorkerAnswer{200, message.payload.substr(8), cycle});
            } else if (request) {
                complete(*request, WorkerAnswer{503, "{\"error\":\"the frame could not be encoded\"}"});
            }
            break;
        default:
            break;
        }
    }

    // A message for every viewer whose keys also go into the greeting of those who come later.
    void keepAndSendAll(std::string json, std::initializer_list<const char*> keys) {
        const nlohmann::json message = nlohmann::json::parse(json, nullptr, false);
        for (const char* key : keys)
            if (message.is_object() && message.contains(key))
                m_hello[key] = message[key];
        auto text = std::make_shared<const std::string>(std::move(json));
        for (auto& [id, attached] : m_viewers)
            attached.viewer->sendText(text);
    }

    // The first greeting, and again after the worker built the mimic anew: every viewer is greeted
    // again and gets the whole frame.
    void onReady(const std::string& payload) {
        m_hello = nlohmann::json::parse(payload, nullptr, false);
        if (!m_hello.is_object() || !m_hello["width"].is_number_integer() ||
            !m_hello["height"].is_number_integer()) {
            fail("the worker's greeting is malformed", true);
            return;
        }
        m_size = MimicSize{m_hello["width"].get<int>(), m_hello["height"].get<int>()};
        m_state = State::Ready;
        m_startTimer.cancel();
        for (auto& [id, attached] : m_viewers)
            greet(id);
        std::vector<std::function<void(std::optional<MimicSize>)>> waiting;
        waiting.swap(m_waiting);
        for (auto& then : waiting)
            then(m_size);
        lingerIfIdle();
    }

    void greet(std::uint32_t id) {
        Attached& attached = m_viewers.at(id);
        nlohmann::json hello = m_hello;
        hello["user"] = attached.user;
        hello["role"] = attached.role;
        attached.viewer->sendText(std::make_shared<const std::string>(jsonText(hello)));
        send(WireType::Join, u32(id));
    }

    void complete(std::uint32_t request, WorkerAnswer answer) {
        const auto it = m_pending.find(request);
        if (it == m_pending.end())
            return;
        Pending pending = std::move(it->second);
        m_pending.erase(it);
        pending.timer->cancel();
        pending.done(std::move(answer));
        lingerIfIdle();
    }

    void lingerIfIdle() {
        if (m_state != State::Ready || !m_viewers.empty() || !m_pending.empty())
            return;
        m_linger.expires_after(m_spec.linger);
        m_linger.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            if (!ec && self->m_viewers.empty() && self->m_pending.empty())
                self->stop();
        });
    }

    void send(WireType type, const std::string& payload) {
        if (m_state == State::Gone)
            return;
        m_writes.push_back(wireFrame(type, payload));
        if (m_writes.size() == 1)
            writeNext();
    }

    void writeNext() {
        asio::async_write(m_socket, asio::buffer(m_writes.front()),
                          [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                              if (self->m_state == State::Gone)
                                  return;
                              if (ec) {
                                  self->fail("", true);
                                  return;
                              }
                              self->m_writes.pop_front();
                              if (!self->m_writes.empty())
                                  self->writeNext();
                          });
    }

    // The worker cannot serve (reason, then pages are told and do not come back at once) or died
    // (then pages reconnect and a new worker starts).
    void fail(const std::string& reason, bool died) {
        if (m_state == State::Gone)
            return;
        m_state = State::Gone;
        if (!reason.empty())
            std::cerr << "webmimic: mimic " << m_mimic << ": " << reason << "\n";
        else
            std::cerr << "webmimic: the worker of mimic " << m_mimic << " stopped; pages will reconnect\n";
        const auto text =
            std::make_shared<const std::string>(jsonText(nlohmann::json{{"t", "failed"}, {"error", reason}}));
        for (auto& [id, attached] : m_viewers) {
            if (!died)
                attached.viewer->sendText(text);
            attached.viewer->close(died ? kCloseRestart : kCloseFailed,
                                   died ? "worker restarting" : "mimic cannot be shown");
        }
        m_viewers.clear();
        auto pending = std::move(m_pending);
        for (auto& [id, entry] : pending) {
            entry.timer->cancel();
            entry.done(WorkerAnswer{
                503,
                jsonText(nlohmann::json{{"error", reason.empty() ? "the mimic's worker stopped" : reason}})});
        }
        auto waiting = std::move(m_waiting);
        for (auto& then : waiting)
            then(std::nullopt);
        end();
    }

    void end() {
        m_linger.cancel();
        m_startTimer.cancel();
        boost::system::error_code ignored;
        m_socket.close(ignored);
        if (m_pid > 0)
            m_pool.endProcess(m_pid);
        m_pool.forget(m_mimic, this);
    }

    WorkerPool& m_pool;
    asio::io_context& m_io;
    const WorkerSpec& m_spec;
    std::string m_mimic;
    asio::local::stream_protocol::socket m_socket;
    asio::steady_timer m_linger;
    asio::steady_timer m_startTimer;
    int m_pid = -1;
    State m_state = State::Starting;
    std::array<char, 65536> m_buffer{};
    WireReader m_reader;
    std::deque<std::string> m_writes;
    nlohmann::json m_hello;
    MimicSize m_size;
    std::map<std::uint32_t, Attached> m_viewers;
    std::vector<std::function<void(std::optional<MimicSize>)>> m_waiting;
    std::map<std::uint32_t, Pending> m_pending;
    std::uint32_t m_nextRequest = 1;
};

WorkerPool::WorkerPool(asio::io_context& io, WorkerSpec spec)
    : m_io(io), m_spec(std::move(spec)), m_childSignals(std::make_unique<SignalWatch>(io)) {
    reap();
}

WorkerPool::~WorkerPool() {
    stopAll();
}

void WorkerPool::reap() {
    m_childSignals->signals.async_wait([this](const boost::system::error_code& ec, int) {
        if (ec)
            return;
        int status = 0;
        for (pid_t pid; (pid = ::waitpid(-1, &status, WNOHANG)) > 0;)
            m_running.erase(pid);
        reap();
    });
}

WorkerProcess& WorkerPool::worker(const std::string& mimic) {
    auto& slot = m_workers[mimic];
    if (!slot) {
        slot = std::make_shared<WorkerProcess>(*this, m_io, m_spec, mimic);
        auto keep = slot;
        keep->start();
        return *keep;
    }
    return *slot;
}

void WorkerPool::endProcess(int pid) {
    // The closed socket ends it; one that is stuck is killed. A process not reaped yet keeps its id.
    auto timer = std::make_shared<asio::steady_timer>(m_io, kExitGrace);
    timer->async_wait([this, timer, pid](const boost::system::error_code& ec) {
        if (!ec && m_running.count(pid))
            ::kill(pid, SIGKILL);
    });
}

void WorkerPool::forget(const std::string& mimic, WorkerProcess* which) {
    const auto it = m_workers.find(mimic);
    if (it != m_workers.end() && it->second.get() == which) {
        // Its handlers still hold it; it goes once they ran.
        asio::post(m_io, [keep = it->second] {});
        m_workers.erase(it);
    }
}

void WorkerPool::attach(const std::string& mimic, std::shared_ptr<Viewer> viewer, const std::string& user,
                        const std::string& role) {
    auto keep = std::shared_ptr<Viewer>(viewer);
    WorkerProcess& process = worker(mimic);
    if (!process.gone())
        process.attach(std::move(keep), user, role);
    else
        keep->close(kCloseRestart, "worker restarting");
}

void WorkerPool::detach(const std::string& mimic, std::uint32_t viewer) {
    if (const auto it = m_workers.find(mimic); it != m_workers.end())
        it->second->detach(viewer);
}

void WorkerPool::input(const std::string& mimic, std::uint32_t viewer, const InputEvent& event) {
    if (const auto it = m_workers.find(mimic); it != m_workers.end())
        it->second->input(viewer, event);
}

std::optional<MimicSize> WorkerPool::readySize(const std::string& mimic) const {
    const auto it = m_workers.find(mimic);
    if (it == m_workers.end() || !it->second->ready())
        return std::nullopt;
    return it->second->size();
}

void WorkerPool::whenReady(const std::string& mimic, std::function<void(std::optional<MimicSize>)> then) {
    WorkerProcess& process = worker(mimic);
    if (process.gone())
        then(std::nullopt);
    else
        process.whenReady(std::move(then));
}

void WorkerPool::scriptInput(const std::string& mimic, const std::string& event, AnswerHandler done) {
    whenReady(mimic, [this, mimic, event, done = std::move(done)](std::optional<MimicSize> size) mutable {
        if (!size) {
            done(WorkerAnswer{503, "{\"error\":\"the mimic cannot be shown\"}"});
            return;
        }
        const auto parsed = parseInput(event, *size);
        if (const auto* why = std::get_if<std::string>(&parsed)) {
            done(WorkerAnswer{400, jsonText(nlohmann::json{{"error", *why}})});
            return;
        }
        const auto it = m_workers.find(mimic);
        if (it == m_workers.end()) {
            done(WorkerAnswer{503, "{\"error\":\"the mimic's worker stopped\"}"});
            return;
        }
        it->second->request(WireType::Input, inputJson(std::get<InputEvent>(parsed)), std::move(done));
    });
}

void WorkerPool::ask(const std::string& mimic, WireType type, AnswerHandler done) {
    whenReady(mimic, [this, mimic, type, done = std::move(done)](std::optional<MimicSize> size) mutable {
        const auto it = m_workers.find(mimic);
        if (!size || it == m_workers.end()) {
            done(WorkerAnswer{503, "{\"error\":\"the mimic cannot be shown\"}"});
            return;
        }
        it->second->request(type, "", std::move(done));
    });
}

void WorkerPool::picture(const std::string& mimic, AnswerHandler done) {
    ask(mimic, WireType::Picture, std::move(done));
}

void WorkerPool::layout(const std::string& mimic, WireType action, AnswerHandler done) {
    ask(mimic, action, [done = std::move(done)](WorkerAnswer answer) {
        if (answer.status == 200) {
            const nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
            const nlohmann::json kind =
                json.is_object() ? json.value("t", nlohmann::json()) : nlohmann::json();
            answer.status = kind == "refused" || kind == "busy" ? 409 : kind == "failed" ? 500 : 200;
        }
        done(std::move(answer));
    });
}

void WorkerPool::stopAll() {
    auto workers = m_workers;
    for (auto& [name, process] : workers)
        process->stop();
    m_workers.clear();
}

std::map<std::string, int> WorkerPool::processes() const {
    std::map<std::string, int> pids;
    for (const auto& [name, process] : m_workers)
        pids[name] = process->pid();
    return pids;
}

} // namespace webmimic
