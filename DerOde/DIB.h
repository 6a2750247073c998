// CDIB: one picture as a packed 8-bit device-independent bitmap in a single heap block, ready for the
// platform's DIB drawing calls.
//
// Block layout: a 40-byte BITMAPINFOHEADER at 0, a colour table of always 256 RGBQUAD slots at 40, and
// the pixel rows at 1064, bottom row first, each row padded to a multiple of 4 bytes. Every block the
// object holds has a positive width and height and a pixel area at least as long as its rows, so the
// pixel accessors can address any pixel inside the picture without further checks against the file it
// came from.
#pragma once

#include <DerOde.h>

#include <platform/Archive.h>
#include <platform/File.h>
#include <platform/Gdi.h>
#include <platform/Object.h>

class CDC;
class CPalette;

class CDIB : public CObject {
    DECLARE_SERIAL(CDIB)
public:
    // Where the colour table and the pixels start in every block.
    static constexpr int kColorTableOffset = 40;
    static constexpr int kColorSlots = 256;
    static constexpr int kPixelOffset = kColorTableOffset + kColorSlots * 4;

    // Holds a created 16 x 16 picture, every colour slot grey.
    CDIB();
    ~CDIB() override;
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // Storing writes the block's length as a 32-bit count and the block; an empty object writes 0.
    // Loading a count of 0 leaves the object as it is. A block that is cut short raises
    // CArchiveException::endOfFile; a block that is no valid 8-bit picture is read to its end (the
    // archive stays in step) and raises CArchiveException::genericException. Both leave the object
    // unchanged.
    void Serialize(CArchive& ar) override;

    // 0 for an empty object.
    virtual int GetWidth();
    virtual int GetHeight();
    // The colour of the slot the pixel names; outside the picture the colour of slot 0 (black for an
    // empty object).
    virtual COLORREF GetPixelColor(int x, int y);
    virtual void GetRect(CRect* pRect);
    // Replaces the picture by a created one (colour slots grey, pixels not initialised). 0 when the
    // size is not at least 1 x 1, would overflow or cannot be allocated; the object is then empty.
    virtual int Create(int nWidth, int nHeight);
    // Reads an 8-bit uncompressed Windows bitmap file from its start: 1, or a negative code (below);
    // after a failure the object is empty.
    virtual int Load(CFile* pFile);
    // Opens the file for reading, denying others write access; -1 when it cannot be opened.
    virtual int Load(LPCSTR pszFileName);
    // Re-indexes the pixels to the palette and takes over its colours; slots beyond the palette's
    // size become black. 1, or -10 without a (valid) palette.
    virtual int MapColorsToPalette(CPalette* pPalette);
    // Draws the whole picture unscaled at (x, y) with its own colours; the number of rows drawn.
    virtual int Draw(CDC* pDC, int x, int y);
    // Copies the rectangle (xSrc, ySrc, nWidth, nHeight) of this picture to (xDest, yDest) of pDest.
    // With nTransparent other than -1, source bytes equal to its low byte leave the destination as it
    // was. The rectangle is clipped to both pictures.
    virtual void CopyBits(CDIB* pDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                          int nTransparent);

    // Bytes per stored row: the width rounded up to a multiple of 4.
    int GetStorageWidth();
    // Null outside the picture.
    BYTE* GetPixelAddress(int x, int y);
    // 0 outside the picture.
    BYTE GetPixelIndex(int x, int y);
    // Null for an empty object, like the two below.
    RGBQUAD* GetClrTabAddress();
    BYTE* GetBitsAddress();
    BITMAPINFO* GetBitmapInfoAddress();
    // Colours the header declares: biClrUsed when set, else 2, 16 or 256 by depth (0 for other depths).
    int GetNumColors();

    // Load results.
    enum {
        kLoaded = 1,
        kCannotOpen = -1,
        kNoMemory = -3,
        kNotBitmap = -5,
        kShortPixels = -6,
        kTooDeep = -7,
        kCompressed = -8,
        kNoPalette = -10,
        kTooShallow = -11,
    };

private:
    BITMAPINFOHEADER* Header();
    void Replace(BYTE* pNewDib);

    BYTE* m_pDib;
};

// Whether MapColorsToPalette uses again the colour matching of the last colour table and palette it
// matched when both are the same (the default), for the tests that compare it with matching every
// time; the previous setting.
int UseColorMatchCache(int bUse);
