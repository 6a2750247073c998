#include "ChainHost.h"

#include "ChainBuilder.h"
#include "CodePage.h"
#include "MimicExtent.h"

namespace mimic {
namespace {

// The window a mimic without a stored size is built in, before its size is known.
constexpr int kProvisionalWidth = 1600;
constexpr int kProvisionalHeight = 1200;

} // namespace

std::string symbolDirectory(const std::filesystem::path& database, const std::filesystem::path& symbolDir) {
    std::string dir = (symbolDir.empty() ? database.parent_path() / "symbols" : symbolDir).string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

void ChainHost::ChainDeleter::operator()(CDerOdeect* head) const {
    head->DeleteAllViews(1);
    delete head;
}

ChainHost::ChainHost(const Mimic& mimic)
    : m_mimic(mimic), m_window(mimic.width ? mimic.width : kProvisionalWidth,
                               mimic.height ? mimic.height : kProvisionalHeight) {}

ChainHost::~ChainHost() = default;

bool ChainHost::open(const std::string& symbolDir, std::vector<std::string>& errors,
                     std::vector<std::string>& warnings, bool withBackground) {
    if (!m_window.valid()) {
        errors.push_back("cannot make the mimic window");
        return false;
    }
    m_head.reset(new CDerOdeect(&m_window.wnd()));
    m_head->SetSymbolPath(symbolDir.c_str());
    BuildOutcome built = buildChain(*m_head, m_mimic);
    warnings.insert(warnings.end(), built.warnings.begin(), built.warnings.end());
    if (!built.ok()) {
        errors.insert(errors.end(), built.errors.begin(), built.errors.end());
        return false;
    }
    for (std::string error : {sizeWindow(), withBackground ? loadBackground() : std::string()})
        if (!error.empty()) {
            errors.push_back(std::move(error));
            return false;
        }
    return true;
}

std::string ChainHost::sizeWindow() {
    if (m_mimic.width != 0)
        return "";
    const CSize size = mimicExtent(*m_head, m_mimic);
    if (std::string error = checkMimicSize(size.cx, size.cy); !error.empty())
        return "the parameter views of mimic " + ri32db::PrintableFromCp1252(m_mimic.name) + " need " + error;
    m_window.resize(size.cx, size.cy);
    return "";
}

std::string ChainHost::loadBackground() {
    if (m_mimic.background.empty())
        return "";
    std::string error = m_background.load(m_mimic.background, m_window.width(), m_window.height());
    return error.empty() ? ""
                         : "MIMIC row " + std::to_string(m_mimic.row) + " (" +
                               ri32db::PrintableFromCp1252(m_mimic.name) + "): background: " + error;
}

void ChainHost::repaint(const CRect& area) {
    CClientDC dc(&m_window.wnd());
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&area);
    m_background.paint(dc, area);
    m_head->DrawZiz(&dc, area);
    dc.RestoreDC(saved);
}

} // namespace mimic
