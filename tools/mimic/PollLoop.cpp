#include "PollLoop.h"

#include "ChainBuilder.h"
#include "ChainTools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mimic {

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

PollLoop::PollLoop(CDerOdeect& head, const Mimic& mimic, ValueSource& source, PollReport report,
                   std::ostream& out, ToMimic toMimic)
    : m_head(head), m_source(source), m_report(report), m_out(out), m_toMimic(std::move(toMimic)),
      m_flags(head, mimic) {}

void PollLoop::run(int cycle, const Repaint& repaint, std::vector<std::string>& warnings) {
    begin(cycle);
    m_source.wait();
    finish(repaint, warnings);
}

void PollLoop::begin(int cycle) {
    m_cycle = cycle;
    m_poll = pollingList(m_head);
    if (m_report.poll) {
        m_out << "cycle " << cycle << ": polling " << m_poll.size() << " parameters\n";
        for (const KIVPARID& id : m_poll)
            m_out << "  " << parameterText(id) << " type " << int{id.byParType} << "\n";
    }
    m_source.begin(cycle, m_poll);
}

void PollLoop::finish(const Repaint& repaint, std::vector<std::string>& warnings) {
    const CycleAnswers answers = m_source.take(warnings);
    if (m_report.requests)
        for (const std::string& request : answers.requests)
            m_out << "cycle " << m_cycle << " " << request << "\n";
    m_flags.update(m_poll, answers);
    report(m_flags.clear(warnings));
    deliver(answers.readings);
    report(m_flags.set());
    const CRect invalid = m_head.GetInvalidRect();
    if (m_report.invalid)
        m_out << "cycle " << m_cycle << ": GetInvalidRect "
              << (invalid.IsRectEmpty() ? "empty" : rectText(invalid)) << "\n";
    if (invalid.IsRectEmpty())
        return;
    const std::vector<ChainTool> before = chainTools();
    repaint(invalid);
    CRect grown = movedToolArea(before, chainTools());
    if (grown.IsRectEmpty())
        return;
    if (m_toMimic)
        grown = m_toMimic(grown);
    if (m_report.invalid)
        m_out << "cycle " << m_cycle << ": grown while drawn " << rectText(grown) << "\n";
    repaint(grown);
}

void PollLoop::deliver(const std::vector<Reading>& readings) {
    std::vector<CRect> rects;
    for (const Reading& reading : readings) {
        if (m_report.values) {
            char value[32];
            std::snprintf(value, sizeof value, "%.6g", static_cast<double>(reading.value));
            const KIVPARID& id = reading.id;
            m_out << "cycle " << m_cycle << " "
                  << std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr)) << " "
                  << int{id.byParId1} << "." << int{id.byParId2} << "." << int{id.byParId3} << "/"
                  << int{id.byParType} << " " << value << "\n";
        }
        const CRect rc = m_head.UpdateZIZParameter(reading.id, reading.value);
        if (!rc.IsRectEmpty() && std::find(rects.begin(), rects.end(), rc) == rects.end())
            rects.push_back(rc);
    }
    if (!m_report.invalid)
        return;
    m_out << "cycle " << m_cycle << ": " << readings.size() << " values, update rectangles";
    if (rects.empty())
        m_out << " none";
    for (const CRect& rc : rects)
        m_out << " " << rectText(rc);
    m_out << "\n";
}

void PollLoop::report(const std::vector<FlagChange>& changes) {
    if (!m_report.invalid)
        return;
    for (const FlagChange& change : changes) {
        m_out << "cycle " << m_cycle << ": " << change.address << " " << change.why << ": ";
        if (change.flags)
            m_out << "flags 0x" << std::hex << change.flags << std::dec;
        else
            m_out << "flags cleared";
        m_out << " on " << change.parmViews
              << (change.parmViews == 1 ? " parameter view\n" : " parameter views\n");
    }
}

} // namespace mimic
