// A stored mimic's controller chain on a host window, as the hosts hold it: the head made on a window
// of the mimic's size with the symbol directory, the chain built, the window sized to what the
// parameter views need when the mimic has no stored size, the background loaded; and repaints of an
// area, the background first and then the chain, both kept inside the area. The renderer and the web
// host's workers draw through it, so the same state gives the same pixels.
#pragma once

#include "Background.h"
#include "HostWindow.h"
#include "Mimic.h"

#include <DerOde.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mimic {

// The symbol list takes its directory as a plain prefix of file names: symbolDir, or "symbols" beside
// the database when it is empty; always with a closing '/'.
std::string symbolDirectory(const std::filesystem::path& database, const std::filesystem::path& symbolDir);

class ChainHost {
public:
    explicit ChainHost(const Mimic& mimic);
    ~ChainHost();
    ChainHost(const ChainHost&) = delete;
    ChainHost& operator=(const ChainHost&) = delete;

    // Makes the head and builds the chain, then sizes the window and loads the background (unless
    // withBackground is false: its picture is known not to load): true, or false with the reasons in
    // errors. Warnings (symbol files not found) are appended either way.
    bool open(const std::string& symbolDir, std::vector<std::string>& errors,
              std::vector<std::string>& warnings, bool withBackground = true);

    const Mimic& mimic() const { return m_mimic; }
    CDerOdeect& head() { return *m_head; }
    HostWindow& window() { return m_window; }

    void repaint(const CRect& area);
    void repaintAll() { repaint(m_window.clientRect()); }

private:
    struct ChainDeleter {
        void operator()(CDerOdeect* head) const;
    };

    std::string sizeWindow();
    std::string loadBackground();

    const Mimic& m_mimic;
    HostWindow m_window;
    Background m_background;
    std::unique_ptr<CDerOdeect, ChainDeleter> m_head; // emptied and deleted before the window goes
};

} // namespace mimic
