// The web host's mimic workers (MimicWorker.h), one process per open mimic, shared by all who view it:
// started for the first viewer or request, stopped a while after the last viewer left, and dropped
// when it dies, whereupon its viewers' connections close with "service restart" so that their pages
// reconnect, which starts a new worker. Requests of scripts (the current frame, an operator's event)
// wait for the worker's answer.
#pragma once

#include "BrowserInput.h"
#include "ValueSourceChoice.h"
#include "Wire.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace webmimic {

// One browser on a mimic, as the pool sees it.
class Viewer {
public:
    virtual ~Viewer() = default;
    virtual std::uint32_t id() const = 0;
    virtual void sendText(std::shared_ptr<const std::string> text) = 0;
    virtual void sendBinary(std::shared_ptr<const std::string> bytes) = 0;
    // Ends the connection with a WebSocket close code and reason.
    virtual void close(std::uint16_t code, std::string reason) = 0;
};

// What a worker answered a script's request.
struct WorkerAnswer {
    int status = 200;        // 200, 400 (bad event), 409 and 500 (layouts), 503 (no worker), 504 (no
                             // answer in time)
    std::string body;        // PNG bytes or JSON
    std::uint32_t cycle = 0; // a frame's: the poll cycle it shows
};
using AnswerHandler = std::function<void(WorkerAnswer)>;

struct WorkerSpec {
    std::string program; // this program, started as "PROGRAM worker ..."
    std::filesystem::path database;
    int intervalMs = 1000;
    ValueSourceChoice values;
    std::chrono::seconds linger{30};
};

class WorkerProcess;

class WorkerPool {
public:
    WorkerPool(boost::asio::io_context& io, WorkerSpec spec);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // role travels in the viewer's greeting.
    void attach(const std::string& mimic, std::shared_ptr<Viewer> viewer, const std::string& user,
                const std::string& role);
    void detach(const std::string& mimic, std::uint32_t viewer);
    // An operator's checked event from a live page; answers go to the page.
    void input(const std::string& mimic, std::uint32_t viewer, const InputEvent& event);
    // The size of the mimic whose worker is ready; nothing otherwise.
    std::optional<MimicSize> readySize(const std::string& mimic) const;
    // The mimic's size once its worker is ready (nothing when it cannot start).
    void whenReady(const std::string& mimic, std::function<void(std::optional<MimicSize>)> then);
    // A script's event (checked against the size here) and the frame as PNG.
    void scriptInput(const std::string& mimic, const std::string& event, AnswerHandler done);
    void picture(const std::string& mimic, AnswerHandler done);
    // A layout request (WireType Save, Revert or Layout, LayoutActions.h): 200 when done, 409 when
    // someone else changed the mimic or a drag is under way, 500 when the save failed.
    void layout(const std::string& mimic, WireType action, AnswerHandler done);
    // Every worker stopped.
    void stopAll();

    // The process ids of the running workers, for tests and measurements.
    std::map<std::string, int> processes() const;

private:
    friend class WorkerProcess;
    WorkerProcess& worker(const std::string& mimic);
    // A request without an event to the mimic's worker once it is ready.
    void ask(const std::string& mimic, WireType type, AnswerHandler done);
    void forget(const std::string& mimic, WorkerProcess* which);
    void endProcess(int pid);
    void reap();

    boost::asio::io_context& m_io;
    WorkerSpec m_spec;
    std::map<std::string, std::shared_ptr<WorkerProcess>> m_workers;
    std::set<int> m_running; // started and not reaped yet
    struct SignalWatch;
    std::unique_ptr<SignalWatch> m_childSignals;
};

} // namespace webmimic
