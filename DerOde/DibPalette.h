// CDibPalette: the logical palette of a picture on a palette display, made from the picture's colour
// table and turned into an identity palette, one whose entries are the system palette's, so that
// drawing with palette indices needs no colour translation.
#pragma once

#include <DerOde.h>

#include <platform/GdiObjects.h>

class CDIB;
class CWnd;

class CDibPalette : public CPalette {
public:
    // The palette holds at most this many entries: pixels of an 8-bit picture address no more.
    static constexpr int kMaxEntries = 256;

    // Creates the palette from the picture's colours (GetNumColors entries, flags 0). Non-zero on
    // success; 0 for no picture, no colours, more colours than its table holds, or when this object
    // holds a palette already.
    BOOL CreateFromDib(CDIB* pDib);
    // On a palette display with at most 256 static colours and at most 256 palette entries: realises
    // the palette on a fresh system palette, then takes the system palette's entries, the static
    // colours without flags and the others PC_NOCOLLAPSE. 1 when done; 0 on a display without a
    // palette, with more static colours or palette entries, or when the entries cannot be set.
    // pWnd names the window whose context is used; null means the whole screen.
    BOOL MakeIdentity(CWnd* pWnd);
};
