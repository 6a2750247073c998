#include "PollLoop.h"

#include "ChainBuilder.h"

#include <algorithm>
#include <cstring>

namespace mimic {
namespace {

std::string addressOf(const KIVPARID& id) {
    return std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr));
}

} // namespace

std::vector<KIVPARID> pollingList(CDerOdeect& head) {
    CZizParIdList list;
    head.GetZIZParamList(list, 0, CString("255:255"));
    std::vector<KIVPARID> poll;
    for (int i = 0; i < list.GetSize(); ++i)
        poll.push_back(list.GetAt(i));
    return poll;
}

std::vector<APPLKEY> parmCoords(CDerOdeect& head) {
    std::vector<APPLKEY> keys;
    APPLKEY key{};
    if (head.GetNextParmCoord(key, 0))
        while (head.GetNextParmCoord(key, 0))
            keys.push_back(key);
    return keys;
}

std::string rectText(const CRect& rc) {
    std::string text(1, '(');
    text.append(std::to_string(rc.left)).append(",").append(std::to_string(rc.top)).append(")-(");
    text.append(std::to_string(rc.right)).append(",").append(std::to_string(rc.bottom)).append(")");
    return text;
}

PollLoop::PollLoop(CDerOdeect& head, ValueSource& source, PollReport report, std::ostream& out)
    : m_head(head), m_source(source), m_report(report), m_out(out) {}

void PollLoop::run(int cycle, const Repaint& repaint, std::vector<std::string>& warnings) {
    const std::vector<KIVPARID> poll = pollingList(m_head);
    if (m_report.poll) {
        m_out << "cycle " << cycle << ": polling " << poll.size() << " parameters\n";
        for (const KIVPARID& id : poll)
            m_out << "  " << parameterText(id) << " type " << int{id.byParType} << "\n";
    }
    const CycleAnswers answers = m_source.answer(cycle, poll, warnings);
    deliver(cycle, answers.readings);
    flagControllers(cycle, answers);
    const CRect invalid = m_head.GetInvalidRect();
    if (m_report.invalid)
        m_out << "cycle " << cycle << ": GetInvalidRect "
              << (invalid.IsRectEmpty() ? "empty" : rectText(invalid)) << "\n";
    if (!invalid.IsRectEmpty())
        repaint(invalid);
}

void PollLoop::deliver(int cycle, const std::vector<Reading>& readings) {
    std::vector<CRect> rects;
    for (const Reading& reading : readings) {
        m_answered.insert(addressOf(reading.id));
        const CRect rc = m_head.UpdateZIZParameter(reading.id, reading.value);
        if (!rc.IsRectEmpty() && std::find(rects.begin(), rects.end(), rc) == rects.end())
            rects.push_back(rc);
    }
    if (!m_report.invalid)
        return;
    m_out << "cycle " << cycle << ": " << readings.size() << " values, update rectangles";
    if (rects.empty())
        m_out << " none";
    for (const CRect& rc : rects)
        m_out << " " << rectText(rc);
    m_out << "\n";
}

void PollLoop::flagControllers(int cycle, const CycleAnswers& answers) {
    for (const std::string& address : answers.alarms)
        if (m_warned.insert(address).second)
            flag(cycle, address, kWarningFlag, "reports an alarm");
    for (const std::string& address : answers.notAnswering)
        if (m_answered.count(address) && m_failed.insert(address).second)
            flag(cycle, address, kErrorFlag, "stopped answering");
}

// The chain's own keys: a drag may have moved parameter views away from their stored positions.
void PollLoop::flag(int cycle, const std::string& address, unsigned flags, const char* why) {
    int count = 0;
    for (const APPLKEY& key : parmCoords(m_head))
        if (address == key.szSysAdr && m_head.SetParmCoordFlags(key, flags) == 0)
            ++count;
    if (m_report.invalid)
        m_out << "cycle " << cycle << ": " << address << " " << why << ": flags 0x" << std::hex << flags
              << std::dec << " on " << count << (count == 1 ? " parameter view\n" : " parameter views\n");
}

} // namespace mimic
