// What a host sets up once before it drives the library: a mimic window on each display (true colour
// and 256-colour palette) under the manual clock, the symbol directory (a good icon, and a damaged
// file for one built-in name), the application picture directory with a good and a damaged picture,
// the settings file that names it, and a small plant database.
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

    // Chooses the display the next calls run on: its window, and a context on it.
    void UseDisplay(bool bPalette);
    CWnd* Window() { return m_pCurrent->pWnd.get(); }
    CDC* DC() { return m_pCurrent->pDC.get(); }
    const ScratchDirectory& Files() const { return m_files; }
    // The symbol directories as the host sets them: the usual one, and another with different files.
    std::string SymbolPath() const { return m_files.PathOf("symbols/"); }
    std::string OtherSymbolPath() const { return m_files.PathOf("symbols2/"); }

private:
    Host();

    struct Display {
        int nMode;
        std::unique_ptr<CWnd> pWnd;
        std::unique_ptr<CClientDC> pDC;
    };
    static void MakeWindow(Display& display);

    // Under /tmp: the picture directory must fit the library's 30-character setting.
    ScratchDirectory m_files{"/tmp"};
    Display m_trueColour;
    Display m_palette;
    Display* m_pCurrent = nullptr;
};

} // namespace fuzz
