// The seventeen built-in symbols, each at 32 and at 16 pixels over a checkerboard that shows where
// the masks let the background through.
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

#include <DerOde.h>

#include <platform/Icons.h>

#include <string>

namespace showcase {

namespace {

// 4-pixel checks as an 8 x 8 monochrome pattern (rows of 16 bits); bit 0 takes the text colour.
bool createCheckerBrush(CBrush& brush, CBitmap& pattern) {
    static constexpr BYTE kRows[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0,
                                       0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    return pattern.CreateBitmap(8, 8, 1, 1, kRows) && brush.CreatePatternBrush(&pattern);
}

void fillChecked(CDC& dc, CBrush& checker, const CRect& rc) {
    SavedDcState saved(dc);
    dc.SetTextColor(kCheckDark);
    dc.SetBkColor(kCheckLight);
    dc.SetBrushOrg(rc.left, rc.top);
    dc.FillRect(&rc, &checker);
}

} // namespace

std::string drawSymbols(CDC& dc, Lettering& lettering, const std::string& symbolDir) {
    lettering.section(
        dc, kSymbolPanel,
        "Built-in symbols through the symbol image list: 32 x 32 and 16 x 16, drawn through their masks");
    g_silSymbols.Create(symbolDir.c_str());
    g_silSymbols.SetSymbolPath(symbolDir.c_str());
    CString csFailed;
    const int nFailed = g_silSymbols.GetLastError(csFailed);

    CBitmap pattern;
    CBrush checker;
    const bool bChecked = createCheckerBrush(checker, pattern);
    std::string missing;
    for (int i = 0; i < static_cast<int>(kBuiltInSymbolNames.size()); ++i) {
        const CString csName(kBuiltInSymbolNames[i].data(), static_cast<int>(kBuiltInSymbolNames[i].size()));
        const CPoint ptLarge = largeSymbolOrigin(i);
        const CPoint ptSmall = smallSymbolOrigin(i);
        if (bChecked) {
            fillChecked(dc, checker, CRect(ptLarge.x - 4, ptLarge.y - 4, ptLarge.x + 36, ptLarge.y + 36));
            fillChecked(dc, checker, CRect(ptSmall.x - 4, ptSmall.y - 4, ptSmall.x + 20, ptSmall.y + 20));
        }
        const bool bDrawn = g_silSymbols.Draw(&dc, csName, ptLarge, ILD_TRANSPARENT, 0) &&
                            g_silSymbols.Draw(&dc, csName, ptSmall, ILD_TRANSPARENT, 1);
        if (!bDrawn) {
            missing += ' ';
            missing += kBuiltInSymbolNames[i];
        }
        lettering.centredCaption(dc, symbolCell(i).CenterPoint().x, kSymbolNameTop, csName);
    }

    std::string warning;
    if (nFailed > 0)
        warning = std::to_string(nFailed) +
                  " symbols show the stock logo: no file and no built-in icon for\n" +
                  std::string(static_cast<const char*>(csFailed));
    if (!missing.empty())
        warning += "not in the symbol list:" + missing + "\n";
    return warning;
}

} // namespace showcase
