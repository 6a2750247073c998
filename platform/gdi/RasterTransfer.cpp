#include "gdi/RasterTransfer.h"

#include "gdi/DrawingTools.h"

#include "gfx/Blit.h"
#include "gfx/RasterOp.h"

#include <optional>

namespace gdi {

BOOL runRasterOp(DcObject& dst, const gfx::IntRect& dstRect, DWORD rop, const gfx::Bitmap* src,
                 gfx::IntPoint srcPos) {
    const std::uint8_t table = gfx::ropTable(rop);
    std::optional<gfx::Pattern> pattern;
    gfx::RopBlit op;
    op.dstRect = dstRect;
    op.rop = rop;
    op.src = src;
    op.srcPos = srcPos;
    if (gfx::ropUsesPattern(table)) {
        pattern = patternOf(dst, dst.state.brush);
        if (!pattern)
            return FALSE;
        op.pattern = &*pattern;
        op.patternOrigin = brushOriginOf(dst);
    }
    return gfx::ropBlit(dst.surface->pixels, dst.clipRect(), op) == gfx::BlitStatus::Done ? TRUE : FALSE;
}

} // namespace gdi
