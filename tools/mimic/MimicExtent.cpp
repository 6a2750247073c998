#include "MimicExtent.h"

#include <platform/DC.h>
#include <platform/GdiObjects.h>
#include <platform/Wnd.h>

#include <algorithm>

namespace mimic {
namespace {

// Every changed parameter view lays itself out when it is drawn, wherever it lies; the one pixel the
// drawing lands on is thrown away.
void layOut(CDerOdeect& head) {
    CDC scratch;
    CBitmap pixel;
    CClientDC screen(nullptr);
    if (!scratch.CreateCompatibleDC(&screen) || !pixel.CreateCompatibleBitmap(&screen, 1, 1))
        return;
    CBitmap* old = scratch.SelectObject(&pixel);
    head.DrawZiz(&scratch, CRect(0, 0, 0, 0));
    scratch.SelectObject(old);
    head.RedrawObj(CDerOdeect::m_pWnd);
}

} // namespace

CSize mimicExtent(CDerOdeect& head, const Mimic& mimic) {
    if (mimic.width != 0 && mimic.height != 0)
        return CSize(mimic.width, mimic.height);
    layOut(head);
    const CRect used = head.GetMinMimicSize();
    return CSize(std::max<int>(used.right, 0) + kMimicMargin, std::max<int>(used.bottom, 0) + kMimicMargin);
}

} // namespace mimic
