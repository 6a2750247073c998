// Signed-in browsers: each session has a random id (the cookie's value), a random anti-forgery token
// that state-changing requests must carry, its user and role. A session ends when it was idle for
// the idle time, when it reaches its absolute age, on sign-out, and when its account goes or changes
// role. The table holds at most kMaxSessions; the one used longest ago makes room for a new one.
#pragma once

#include "Accounts.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace webmimic {

using Clock = std::chrono::steady_clock;
using ClockSource = std::function<Clock::time_point()>;

// 32 random bytes as 64 hexadecimal digits.
std::string randomToken();
// Equal texts, compared in time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);

struct Session {
    std::string id;
    std::string csrf;
    std::string user;
    Role role = Role::Viewer;
    Clock::time_point created;
    Clock::time_point lastSeen;
};

struct SessionLimits {
    std::chrono::seconds idle{30 * 60};
    std::chrono::seconds absolute{12 * 60 * 60};
};

class SessionTable {
public:
    static constexpr std::size_t kMaxSessions = 4096;

    explicit SessionTable(SessionLimits limits, ClockSource clock = Clock::now);

    const Session& create(const std::string& user, Role role);
    // The live session of that id, its idle time started afresh; null for none or an expired one
    // (which is removed).
    const Session* find(std::string_view id);
    void remove(std::string_view id);
    // Ends the sessions whose account is gone or now has another role.
    void keepOnly(const std::vector<Account>& accounts);
    std::size_t size() const { return m_sessions.size(); }
    const SessionLimits& limits() const { return m_limits; }

private:
    bool expired(const Session& session, Clock::time_point now) const;
    void makeRoom(Clock::time_point now);

    SessionLimits m_limits;
    ClockSource m_clock;
    std::map<std::string, Session, std::less<>> m_sessions;
};

// Sign-in attempts per client address: an attempt counts as failed from its start (so that attempts
// under way at once count too) until it succeeds. After kMaxFailures within kWindow, further attempts
// from that address are refused (HTTP 429) until the oldest failure leaves the window.
class SignInLimiter {
public:
    static constexpr int kMaxFailures = 9;
    static constexpr std::chrono::seconds kWindow{60};
    static constexpr std::size_t kMaxAddresses = 16384;

    explicit SignInLimiter(ClockSource clock = Clock::now) : m_clock(std::move(clock)) {}

    // 0 when an attempt may go ahead, else the seconds until one may.
    long refusedFor(const std::string& address);
    void attempted(const std::string& address);
    void succeeded(const std::string& address);

private:
    void forgetOld(std::vector<Clock::time_point>& failures, Clock::time_point now) const;

    ClockSource m_clock;
    std::map<std::string, std::vector<Clock::time_point>> m_failures;
};

} // namespace webmimic
