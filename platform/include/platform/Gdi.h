// The platform's graphics interface: drawing objects (pens, brushes, fonts, bitmaps, palettes), device
// contexts and their state, drawing on pixels, text, device-independent bitmaps and palettes.
//
// Handles are checked against the layer's handle table: a stale, deleted or wrong-type handle is
// refused with the documented failure value of the call (NULL, 0, FALSE, CLR_INVALID, GDI_ERROR),
// never dereferenced. Only the text mapping mode MM_TEXT is supported. Like the rest of the layer, the
// calls belong to the one user-interface thread.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

using LPINT = INT*;

// ---- Failure values ------------------------------------------------------------------------------
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1)))

// Region complexity, as GetClipBox and IntersectClipRect report it.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// ---- Object types (GetObjectType, GetCurrentObject) ----------------------------------------------
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_MEMDC = 10;

// ---- Stock objects -------------------------------------------------------------------------------
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// ---- Pens ----------------------------------------------------------------------------------------
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // only x is used
    COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

// ---- Brushes -------------------------------------------------------------------------------------
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;

inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::uintptr_t lbHatch; // hatch style, or the pattern bitmap's handle for BS_PATTERN
};
using LPLOGBRUSH = LOGBRUSH*;

// ---- Fonts and text ------------------------------------------------------------------------------
inline constexpr int LF_FACESIZE = 32;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// Fonts honour the face name (through the system's font substitution), height, weight and italic;
// width, escapement, orientation, underline and strike-out are kept but not drawn.
struct LOGFONT {
    LONG lfHeight; // < 0: character (em) height in pixels; > 0: cell height; 0: default
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign).
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// ---- Mapping modes and mixes -----------------------------------------------------------------------
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// ---- Ternary raster operations (the truth table is bits 16..23; every code 0..255 works) -------------
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// ---- Device capabilities (GetDeviceCaps) -----------------------------------------------------------
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMBRUSHES = 16;
inline constexpr int NUMPENS = 18;
inline constexpr int NUMFONTS = 22;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;

inline constexpr int DT_RASDISPLAY = 1;

inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_BITMAP64 = 0x0008;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_DIBTODEV = 0x0200;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// ---- Bitmaps and device-independent bitmaps ----------------------------------------------------------
struct BITMAP {
    LONG bmType; // 0
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes; // bytes per row, a multiple of 2 (4 for DIB sections)
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits; // the pixel rows of a DIB section; null for other bitmaps
};
using LPBITMAP = BITMAP*;

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType; // "BM", 0x4D42
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPCOREHEADER {
    DWORD bcSize; // 12
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFOHEADER {
    DWORD biSize; // 40
    LONG biWidth;
    LONG biHeight; // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
static_assert(sizeof(RGBTRIPLE) == 3);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1]; // the colour table (or 16-bit palette indices for DIB_PAL_COLORS)
};
using LPBITMAPINFO = BITMAPINFO*;

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

// ---- Palettes ------------------------------------------------------------------------------------
inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;

inline constexpr UINT SYSPAL_ERROR = 0;
inline constexpr UINT SYSPAL_STATIC = 1;
inline constexpr UINT SYSPAL_NOSTATIC = 2;
inline constexpr UINT SYSPAL_NOSTATIC256 = 3;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;

// ---- Objects -------------------------------------------------------------------------------------
PLATFORM_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
PLATFORM_API HPEN CreatePenIndirect(const LOGPEN* plpen);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
// The pattern is the bitmap's top-left 8 x 8 pixels; a monochrome bitmap's pixels take the text colour
// (0) and background colour (1) of the context drawn on.
PLATFORM_API HBRUSH CreatePatternBrush(HBITMAP hbm);
PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
PLATFORM_API HFONT CreateFontIndirect(const LOGFONT* lplf);
PLATFORM_API HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                              DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                              DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                              DWORD iPitchAndFamily, LPCSTR pszFaceName);
// Device-dependent bitmaps. Colour bitmaps take the display's format; 1 plane of 1 bit is monochrome.
// CreateBitmap takes 1-bit rows (word-aligned) as initial bits for monochrome bitmaps only.
PLATFORM_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// A bitmap whose pixels the caller reaches through *ppvBits. The layer keeps every DIB section at 32 bits
// per pixel, rows top-down (0x00RRGGBB, a row every 4 * width bytes), whatever depth and row order the
// header asks for; GetObject with a DIBSECTION reports that layout (negative biHeight).
PLATFORM_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                      HANDLE hSection, DWORD offset);
PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* plpal);
PLATFORM_API HGDIOBJ GetStockObject(int i);
// FALSE for an invalid handle and for an object selected into a context (it is then kept). Stock
// objects are never deleted.
PLATFORM_API BOOL DeleteObject(HGDIOBJ ho);
PLATFORM_API int GetObject(HANDLE h, int c, LPVOID pv);
PLATFORM_API DWORD GetObjectType(HGDIOBJ h);

// ---- Palettes ------------------------------------------------------------------------------------
PLATFORM_API UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);
PLATFORM_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                                    const PALETTEENTRY* pPalEntries);
PLATFORM_API BOOL ResizePalette(HPALETTE hpal, UINT n);
PLATFORM_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
PLATFORM_API UINT RealizePalette(HDC hdc);
PLATFORM_API UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API UINT SetSystemPaletteUse(HDC hdc, UINT use);
PLATFORM_API UINT GetSystemPaletteUse(HDC hdc);
PLATFORM_API COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---- Device contexts -----------------------------------------------------------------------------
PLATFORM_API HDC CreateCompatibleDC(HDC hdc);
// Only the display: "DISPLAY" as driver or device name gives a context on the screen.
PLATFORM_API HDC CreateDC(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);
PLATFORM_API BOOL DeleteDC(HDC hdc);
// GetDC(NULL) is a context on the whole screen; contexts of windows come from the window layer.
PLATFORM_API HDC GetDC(HWND hWnd);
PLATFORM_API int ReleaseDC(HWND hWnd, HDC hDC);
PLATFORM_API int SaveDC(HDC hdc);
PLATFORM_API BOOL RestoreDC(HDC hdc, int nSavedDC);
PLATFORM_API int GetDeviceCaps(HDC hdc, int index);
PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
PLATFORM_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

PLATFORM_API int SetBkMode(HDC hdc, int mode);
PLATFORM_API int GetBkMode(HDC hdc);
PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetBkColor(HDC hdc);
PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetTextColor(HDC hdc);
PLATFORM_API UINT SetTextAlign(HDC hdc, UINT align);
PLATFORM_API UINT GetTextAlign(HDC hdc);
PLATFORM_API int SetROP2(HDC hdc, int rop2);
PLATFORM_API int GetROP2(HDC hdc);
// Only MM_TEXT: other modes are refused with 0.
PLATFORM_API int SetMapMode(HDC hdc, int iMode);
PLATFORM_API int GetMapMode(HDC hdc);
PLATFORM_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
PLATFORM_API BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
PLATFORM_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
// The clip area is one rectangle: the surface, narrowed by IntersectClipRect (logical coordinates).
PLATFORM_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int GetClipBox(HDC hdc, LPRECT lprect);
PLATFORM_API BOOL GdiFlush();

// ---- Lines and shapes ------------------------------------------------------------------------------
PLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
// Draws from the current position up to, not including, (x, y), which becomes the current position.
PLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
PLATFORM_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
PLATFORM_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATFORM_API BOOL InvertRect(HDC hDC, const RECT* lprc);
PLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
PLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// ---- Raster operations ---------------------------------------------------------------------------
PLATFORM_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PLATFORM_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Scales by pixel replication and deletion (the platform's colour-on-colour stretch mode).
PLATFORM_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                             int ySrc, int wSrc, int hSrc, DWORD rop);

// ---- Text ----------------------------------------------------------------------------------------
PLATFORM_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
PLATFORM_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                             const INT* lpDx);
PLATFORM_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
PLATFORM_API BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
PLATFORM_API BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
PLATFORM_API int GetTextFace(HDC hdc, int c, LPSTR lpName);
// Host extra: the family of the face the selected font is drawn in (UTF-8), which differs from the
// face name asked for when the system put another face in for one it does not have. Counted and
// copied as GetTextFace does.
PLATFORM_API int PlatformGetTextFamily(HDC hdc, int c, LPSTR lpName);

// ---- Device-independent bitmaps --------------------------------------------------------------------
// Source rows are counted from the bottom for bottom-up bitmaps (positive biHeight). Both return the
// number of scan lines drawn, 0 on failure. StretchDIBits scales by replication and deletion.
PLATFORM_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                   UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                                   UINT ColorUse);
PLATFORM_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                               int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                               const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);

// ---- Arithmetic ----------------------------------------------------------------------------------
// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0 or the result
// does not fit.
PLATFORM_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
