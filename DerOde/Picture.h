// CPicture: one bitmap file, drawn as faithfully as the display allows.
//
// On a palette display (the screen reports its static colours) the picture is kept as an 8-bit CDIB
// whose pixels are indices into an identity palette, and drawn with palette indices: no colour is
// matched at drawing time (the palette path). Otherwise, or when asked to, the platform loads the
// file as a DIB section, drawn with a plain block transfer (the bitmap path).
#pragma once

#include "DIB.h"
#include "DibPalette.h"

#include <DerOde.h>

#include <platform/GdiObjects.h>
#include <platform/Geometry.h>

#include <memory>

class CDC;
class CWnd;

class CPicture {
public:
    // The size of the drawing header: the picture's BITMAPINFOHEADER and 256 palette indices.
    static constexpr int kDrawingHeaderSize = static_cast<int>(sizeof(BITMAPINFOHEADER)) + 256 * 2;

    // Reads the screen's static colours once; a later change of the display mode is not noticed.
    CPicture();
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Releases the palette, the drawing header, the device bitmap and the CDIB, in this order.
    void Free();
    // Loads a picture; with a null or empty path the user chooses it in the file-open dialog, and a
    // dialog that is not closed with OK raises ErrorCodes ecFileDialogFailed (the picture is kept).
    // With the palette path (palette display, bBitmapOnly not 1): 1 or a CDIB load code, -3 or -4 no
    // memory, -9 no palette from the picture, -10 no palette to map to. With the bitmap path: 1, or 0
    // when the platform cannot load the file as a DIB section of at least 1 x 1 pixels. After a
    // failure the picture held before stays, palette and all.
    int Open(CWnd* pParentWnd, LPCSTR pszPath, int bBitmapOnly);
    // Palette path: the part of rc inside the picture, with the picture's top-left at the context's
    // (0, 0); 0 when there is nothing to draw. Bitmap path: the whole picture with its top-left at
    // rc's; 1, also without a picture (nothing is drawn then).
    int Draw(CDC* pDC, const CRect& rc);
    // In pixels; 0 without a picture.
    int GetWidth() const;
    int GetHeight() const;

    // What the picture holds, for hosts and tests that look inside.
    int GetStaticColors() const { return m_nStaticColors; }
    CDIB* GetDib() const { return m_pDibImage.get(); }
    CDibPalette* GetPalette() const { return m_pPalette.get(); }
    CBitmap* GetBitmap() const { return m_pBitmap.get(); }
    const BITMAPINFO* GetDrawingHeader() const {
        return reinterpret_cast<const BITMAPINFO*>(m_pBmiPal.get());
    }

private:
    // What the palette path prepares for a new CDIB before it replaces anything held.
    struct PalettePicture {
        std::unique_ptr<BYTE[]> pBmiPal;
        std::unique_ptr<CDibPalette> pPalette;
    };

    int LoadDib(CWnd* pParentWnd, LPCSTR pszPath);
    int LoadBitmap(LPCSTR pszPath);
    // The drawing header and the identity palette for the picture: 1, -4 or -9.
    int BuildPalette(CWnd* pParentWnd, CDIB* pDib, PalettePicture& prepared);
    // Re-indexes the picture to the palette: 1, or -10 without one.
    int MapDibColors(CDIB* pDib, CDibPalette* pPalette);
    int DrawDib(CDC* pDC, const CRect& rc);
    int DrawBitmap(CDC* pDC, const CRect& rc);
    // 1 when there was something to release, else 0.
    int DeleteDib();
    int DeleteBitmap();
    bool IsPalettePathInUse() const;

    std::unique_ptr<BYTE[]> m_pBmiPal;
    int m_nStaticColors;
    std::unique_ptr<CDibPalette> m_pPalette;
    std::unique_ptr<CDIB> m_pDibImage;
    std::unique_ptr<CBitmap> m_pBitmap;
};
