// Icon files as symbols: the input is the file "<symbol directory>fuzzsym.ico" that the symbol list
// loads for the name "FuzzSym". Whatever the file holds, the name gets exactly one entry (its icon,
// or the logo with one error record), both image lists stay in step, and the symbol can be handed
// out, drawn and replaced by a caller's icon.
#include "support/Check.h"
#include "support/DrawingSurface.h"
#include "support/ScratchDirectory.h"

#include <DerOde.h>

#include <platform/Icons.h>
#include <platform/ImageList.h>

#include <cstdint>

namespace {

// Reads the two image lists of a list of its own.
class ProbedSymbolList : public CSymbolImgList {
public:
    int LargeCount() const { return ImageList_GetImageCount(m_ilLarge.GetSafeHandle()); }
    int SmallCount() const { return ImageList_GetImageCount(m_ilSmall.GetSafeHandle()); }
    int EntryCount() const {
        int n = 0;
        for (const ImageData* p = m_pFirst; p; p = p->pNext) {
            FUZZ_CHECK(p->nIndex >= 0 && p->nIndex < LargeCount());
            ++n;
        }
        return n;
    }
    void CheckInStep() const {
        FUZZ_CHECK(LargeCount() == SmallCount());
        FUZZ_CHECK(EntryCount() <= LargeCount());
    }
};

const fuzz::ScratchDirectory& SymbolDirectory() {
    static fuzz::ScratchDirectory directory;
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SymbolDirectory().WriteFile("fuzzsym.ico", data, size);
    ProbedSymbolList list;
    FUZZ_CHECK(list.Create(SymbolDirectory().Path().c_str()) == 1);
    FUZZ_CHECK(list.ReadImage("FuzzSym") == 1);
    FUZZ_CHECK(list.EntryCount() == 1);
    list.CheckInStep();
    CString csErrors;
    const int nErrors = list.GetLastError(csErrors);
    FUZZ_CHECK(nErrors == 0 ||
               (nErrors == 1 && csErrors == SymbolDirectory().PathOf("fuzzsym.ico\n").c_str()));

    fuzz::DrawingSurface surface;
    FUZZ_CHECK(list.Draw(surface.DC(), "fuzzsym", CPoint(-3, 30), ILD_TRANSPARENT, 0) == 1);
    FUZZ_CHECK(list.Draw(surface.DC(), "FUZZSYM", CPoint(40, -2), ILD_NORMAL, 1) == 1);
    // Both sizes handed out; the small one then registered under the same name and under a new one
    // (each registration scales the icon into both lists, the costly part of this target).
    HICON hLarge = list.GetImage("fuzzSym", 0);
    FUZZ_CHECK(hLarge != nullptr);
    FUZZ_CHECK(DestroyIcon(hLarge));
    HICON hSmall = list.GetImage("fuzzSym", 1);
    FUZZ_CHECK(hSmall != nullptr);
    FUZZ_CHECK(list.ReadImage("FuzzSym", hSmall) == 1);
    FUZZ_CHECK(list.ReadImage("Other", hSmall) == 1);
    FUZZ_CHECK(DestroyIcon(hSmall));
    FUZZ_CHECK(list.EntryCount() == 2);
    list.CheckInStep();
    FUZZ_CHECK(list.Draw(surface.DC(), "other", CPoint(10, 10), ILD_TRANSPARENT, 1) == 1);
    return 0;
}
