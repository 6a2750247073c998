// What a host sets up once before it drives the library: a mimic window on the manual clock, the
// symbol directory (a damaged file for one built-in name), the application picture directory with a
// good and a damaged picture, the settings file that names it, and a small plant database.
#pragma once

#include "support/ScratchDirectory.h"

#include <platform/DC.h>
#include <platform/Wnd.h>

#include <memory>

namespace fuzz {

class Host {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static Host& Instance();

    CWnd* Window() { return &m_wnd; }
    CDC* DC() { return m_pDC.get(); }
    const ScratchDirectory& Files() const { return m_files; }
    // The symbol directory as the host sets it.
    std::string SymbolPath() const { return m_files.PathOf("symbols/"); }

private:
    Host();

    // Under /tmp: the picture directory must fit the library's 30-character setting.
    ScratchDirectory m_files{"/tmp"};
    CWnd m_wnd;
    std::unique_ptr<CClientDC> m_pDC;
};

} // namespace fuzz
