// Image lists: equally sized images with optional masks, filled from icons and drawn on contexts; and
// the framework's CImageList over them.
//
// An icon added to a list of another size is scaled to the list's size by pixel replication, as the
// platform draws it into the image. The colour depth flag reduces the images' colours when they are
// added: ILC_COLOR (the default, which is ILC_COLOR4) and ILC_COLOR4 to the 16 standard colours,
// ILC_COLOR8 to the display's default 256-colour set, ILC_COLOR16 and ILC_COLOR24 keep the colours,
// ILC_COLOR32 also keeps per-pixel alpha (drawn blended), ILC_COLORDDB takes the display's depth.
//
// When memory runs out, a call fails with its failure value (null, -1, FALSE), the list as it was,
// and the last error is ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include <platform/Export.h>
#include <platform/Gdi.h>
#include <platform/Geometry.h>
#include <platform/WinTypes.h>

class CDC;

inline constexpr UINT ILC_MASK = 0x00000001;
inline constexpr UINT ILC_COLOR = 0x00000000;
inline constexpr UINT ILC_COLORDDB = 0x000000FE;
inline constexpr UINT ILC_COLOR4 = 0x00000004;
inline constexpr UINT ILC_COLOR8 = 0x00000008;
inline constexpr UINT ILC_COLOR16 = 0x00000010;
inline constexpr UINT ILC_COLOR24 = 0x00000018;
inline constexpr UINT ILC_COLOR32 = 0x00000020;

inline constexpr UINT ILD_NORMAL = 0x00000000;
inline constexpr UINT ILD_TRANSPARENT = 0x00000001;
inline constexpr UINT ILD_MASK = 0x00000010;
inline constexpr UINT ILD_IMAGE = 0x00000020;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Null for sizes below 1 or above 256.
PLATFORM_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
PLATFORM_API BOOL ImageList_Destroy(HIMAGELIST himl);
PLATFORM_API int ImageList_GetImageCount(HIMAGELIST himl);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// i -1 appends; returns the image's index, -1 on failure.
PLATFORM_API int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
inline int ImageList_AddIcon(HIMAGELIST himl, HICON hicon) {
    return ImageList_ReplaceIcon(himl, -1, hicon);
}
// i -1 removes every image.
PLATFORM_API BOOL ImageList_Remove(HIMAGELIST himl, int i);
// Returns the previous background colour; CLR_NONE for an invalid list.
PLATFORM_API COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
PLATFORM_API COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// ILD_TRANSPARENT, or ILD_NORMAL with the background colour CLR_NONE, draws through the mask; ILD_NORMAL
// with a background colour fills the masked pixels with it; ILD_MASK draws the mask alone (AND), and
// ILD_IMAGE the image without its mask.
PLATFORM_API BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// A new icon of the image (the caller destroys it); flags are drawing styles, not used here.
PLATFORM_API HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
inline HICON ImageList_ExtractIcon(HINSTANCE, HIMAGELIST himl, int i) {
    return ImageList_GetIcon(himl, i, 0);
}

class PLATFORM_API CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; } // NOLINT(google-explicit-constructor)
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    int Add(HICON hIcon);
    int Replace(int nImage, HICON hIcon);
    BOOL Remove(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    HICON ExtractIcon(int nImage);
};
