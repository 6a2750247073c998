/*
 * Keeps sessions by id and recent sign-in attempts by client address in memory, both timed by a
 * clock handed in at construction. No timer runs: expired entries stay until a lookup or an
 * insertion comes upon them. An attempt is recorded by attempted before its outcome is known, and
 * succeeded takes it back. Nothing here locks, so calls must not overlap.
 */
#include "Sessions.h"

#include <sodium.h>

#include <algorithm>

namespace webmimic {

std::string randomToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits a byte and the terminating null that sodium_bin2hex adds: 2 * 32 + 1 = 65.
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

bool sameSecret(std::string_view a, std::string_view b) {
    // The sizes come first because sodium_memcmp takes one length for both texts.
    return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

SessionTable::SessionTable(SessionLimits limits, ClockSource clock)
    : m_limits(limits), m_clock(std::move(clock)) {}

const Session& SessionTable::create(const std::string& user, Role role) {
    const Clock::time_point now = m_clock();
    // Runs before the insertion, so the table never grows past kMaxSessions and the new session
    // cannot be the one evicted.
    makeRoom(now);
    Session session{randomToken(), randomToken(), user, role, now, now};
    // Copied because the next call moves the session, its id included, into the map.
    const std::string id = session.id;
    return m_sessions.insert_or_assign(id, std::move(session)).first->second;
}

const Session* SessionTable::find(std::string_view id) {
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end() || !sameSecret(it->first, id))
        return nullptr;
    const Clock::time_point now = m_clock();
    if (expired(it->second, now)) {
        m_sessions.erase(it);
        return nullptr;
    }
    // Only the idle limit starts again; created stays, so use cannot stretch the absolute age.
    it->second.lastSeen = now;
    return &it->second;
}

void SessionTable::remove(std::string_view id) {
    if (const auto it = m_sessions.find(id); it != m_sessions.end())
        m_sessions.erase(it);
}

void SessionTable::keepOnly(const std::vector<Account>& accounts) {
    std::erase_if(m_sessions, [&](const auto& entry) {
        const Account* account = findAccount(accounts, entry.second.user);
        return !account || account->role != entry.second.role;
    });
}

bool SessionTable::expired(const Session& session, Clock::time_point now) const {
    // Reaching a limit already counts: with idle at 1800 s, a session last seen 1799 s ago lives
    // and one of 1800 s is over.
    return now - session.lastSeen >= m_limits.idle || now - session.created >= m_limits.absolute;
}

void SessionTable::makeRoom(Clock::time_point now) {
    std::erase_if(m_sessions, [&](const auto& entry) { return expired(entry.second, now); });
    // At 4096 entries one goes, leaving 4095 and a place for the caller's new session.
    while (m_sessions.size() >= kMaxSessions) {
        const auto oldest =
            std::min_element(m_sessions.begin(), m_sessions.end(), [](const auto& a, const auto& b) {
                return a.second.lastSeen < b.second.lastSeen;
            });
        m_sessions.erase(oldest);
    }
}

long SignInLimiter::refusedFor(const std::string& address) {
    const auto it = m_failures.find(address);
    if (it == m_failures.end())
        return 0;
    const Clock::time_point now = m_clock();
    forgetOld(it->second, now);
    if (it->second.size() < static_cast<std::size_t>(kMaxFailures)) {
        if (it->second.empty())
            m_failures.erase(it);
        return 0;
    }
    // The front is the oldest attempt, as they are appended in time order. If it was 50.4 s ago,
    // 9.6 s remain and the caller is told 10; rounding down would invite a try that is still
    // refused.
    const auto wait = std::chrono::ceil<std::chrono::seconds>(it->second.front() + kWindow - now);
    return std::max<long>(static_cast<long>(wait.count()), 1);
}

void SignInLimiter::succeeded(const std::string& address) {
    if (const auto it = m_failures.find(address); it != m_failures.end() && !it->second.empty())
        it->second.pop_back();
}

void SignInLimiter::attempted(const std::string& address) {
    const Clock::time_point now = m_clock();
    // The sweep over all addresses runs only when a new address meets a full map; known ones need
    // no new entry.
    if (m_failures.size() >= kMaxAddresses && !m_failures.count(address))
        for (auto it = m_failures.begin(); it != m_failures.end();) {
            forgetOld(it->second, now);
            it = it->second.empty() ? m_failures.erase(it) : std::next(it);
        }
    if (m_failures.size() >= kMaxAddresses && !m_failures.count(address))
        m_failures.erase(m_failures.begin());
    std::vector<Clock::time_point>& failures = m_failures[address];
    forgetOld(failures, now);
    failures.push_back(now);
}

void SignInLimiter::forgetOld(std::vector<Clock::time_point>& failures, Clock::time_point now) const {
    std::erase_if(failures, [&](Clock::time_point t) { return now - t >= kWindow; });
}

} // namespace webmimic
