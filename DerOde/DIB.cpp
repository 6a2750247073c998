// CDIB: the 8-bit picture of the palette display path.
#include "DIB.h"

#include "IndexTranslation.h"

#include <platform/DC.h>
#include <platform/Exception.h>
#include <platform/GdiObjects.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// Serialisable with schema 0; the class is registered by ModuleStartup.cpp in its place in the load
// order, not here.
CObject* CDIB::CreateObject() {
    return new CDIB;
}
IMPLEMENT_RUNTIMECLASS(CDIB, CObject, 0, CDIB::CreateObject)

namespace {

// ---- The heap block ------------------------------------------------------------------------------
// The object keeps nothing but the block's address, so the block carries its own length in a prefix
// in front of the address handed out (16 bytes, keeping the header aligned).
constexpr std::size_t kPrefix = 16;

// Longest block: its length must fit the archive's 32-bit count.
constexpr std::uint64_t kMaxBlock = 0xFFFFFFFFu;

BYTE* AllocBlock(std::uint64_t nLength) {
    if (nLength > kMaxBlock)
        return nullptr;
    auto* pRaw = static_cast<BYTE*>(std::malloc(kPrefix + static_cast<std::size_t>(nLength)));
    if (!pRaw)
        return nullptr;
    const std::size_t n = static_cast<std::size_t>(nLength);
    std::memcpy(pRaw, &n, sizeof n);
    return pRaw + kPrefix;
}

void FreeBlock(BYTE* pBlock) {
    if (pBlock)
        std::free(pBlock - kPrefix);
}

std::size_t BlockLength(const BYTE* pBlock) {
    std::size_t n = 0;
    if (pBlock)
        std::memcpy(&n, pBlock - kPrefix, sizeof n);
    return n;
}

// Changes the block's length, keeping its first bytes; null (and the old block kept) on failure.
BYTE* ResizeBlock(BYTE* pBlock, std::uint64_t nLength) {
    if (nLength > kMaxBlock)
        return nullptr;
    auto* pRaw =
        static_cast<BYTE*>(std::realloc(pBlock - kPrefix, kPrefix + static_cast<std::size_t>(nLength)));
    if (!pRaw)
        return nullptr;
    const std::size_t n = static_cast<std::size_t>(nLength);
    std::memcpy(pRaw, &n, sizeof n);
    return pRaw + kPrefix;
}

struct BlockDeleter {
    void operator()(BYTE* p) const { FreeBlock(p); }
};
using BlockPtr = std::unique_ptr<BYTE, BlockDeleter>;

BITMAPINFOHEADER* HeaderOf(BYTE* pBlock) {
    return reinterpret_cast<BITMAPINFOHEADER*>(pBlock);
}

RGBQUAD* ColorsOf(BYTE* pBlock) {
    return reinterpret_cast<RGBQUAD*>(pBlock + CDIB::kColorTableOffset);
}

// ---- Sizes ---------------------------------------------------------------------------------------
std::int64_t RowLength(std::int64_t nWidth) {
    return (nWidth + 3) & ~std::int64_t{3};
}

// Bytes of the rows of a picture whose sizes are positive; 64-bit, so no size of 32-bit values
// overflows.
std::int64_t RowsLength(std::int64_t nWidth, std::int64_t nHeight) {
    return RowLength(nWidth) * nHeight;
}

// The colours a header declares. For the 40-byte form a set biClrUsed wins; the core form (any other
// size) gives only its depth.
std::int64_t CountColors(WORD wBitCount, DWORD dwClrUsed, bool bInfoHeader) {
    if (bInfoHeader && dwClrUsed != 0)
        return dwClrUsed;
    switch (wBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// A block the object may hold: the 8-bit uncompressed 40-byte header with positive sizes and rows
// that fit in the pixel area.
bool IsValidBlock(const BYTE* pBlock, std::size_t nLength) {
    if (nLength < static_cast<std::size_t>(CDIB::kPixelOffset))
        return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, pBlock, sizeof h);
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biBitCount != 8 || h.biCompression != BI_RGB)
        return false;
    if (h.biWidth < 1 || h.biHeight < 1)
        return false;
    return RowsLength(h.biWidth, h.biHeight) <= static_cast<std::int64_t>(nLength - CDIB::kPixelOffset);
}

// A created block: grey colour slots, pixels not initialised.
BYTE* NewCreatedBlock(int nWidth, int nHeight) {
    if (nWidth < 1 || nHeight < 1)
        return nullptr;
    BYTE* pBlock = AllocBlock(CDIB::kPixelOffset + static_cast<std::uint64_t>(RowsLength(nWidth, nHeight)));
    if (!pBlock)
        return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = nWidth;
    h.biHeight = nHeight;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    std::memcpy(pBlock, &h, sizeof h);
    for (int i = 0; i < CDIB::kColorSlots; ++i)
        ColorsOf(pBlock)[i] = RGBQUAD{127, 127, 127, 0};
    return pBlock;
}

// ---- Reading a bitmap file -----------------------------------------------------------------------
// File errors count as short reads: the caller turns them into the code of the part being read.
UINT ReadFile(CFile& file, void* pBuf, UINT nCount) {
    try {
        return file.Read(pBuf, nCount);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

bool SeekFile(CFile& file, DWORD dwPos) {
    if (dwPos > static_cast<DWORD>(std::numeric_limits<LONG>::max()))
        return false;
    try {
        return file.Seek(static_cast<LONG>(dwPos), CFile::begin) == static_cast<LONG>(dwPos);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

DWORD FileLength(CFile& file) {
    try {
        return file.GetLength();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

// Reads the header (steps: file header, info or core header turned into the 40-byte form).
int ReadHeaders(CFile& file, BITMAPFILEHEADER& fh, BITMAPINFOHEADER& ih, bool& bCore) {
    if (ReadFile(file, &fh, sizeof fh) != sizeof fh || fh.bfType != 0x4D42)
        return CDIB::kNotBitmap;
    if (ReadFile(file, &ih, sizeof ih) != sizeof ih)
        return CDIB::kNotBitmap;
    bCore = false;
    if (ih.biSize == sizeof(BITMAPINFOHEADER))
        return CDIB::kLoaded;
    if (ih.biSize != sizeof(BITMAPCOREHEADER))
        return CDIB::kNotBitmap;
    BITMAPCOREHEADER ch;
    if (!SeekFile(file, sizeof fh) || ReadFile(file, &ch, sizeof ch) != sizeof ch)
        return CDIB::kNotBitmap;
    ih = BITMAPINFOHEADER{};
    ih.biSize = sizeof(BITMAPINFOHEADER);
    ih.biWidth = ch.bcWidth;
    ih.biHeight = ch.bcHeight;
    ih.biPlanes = ch.bcPlanes;
    ih.biBitCount = ch.bcBitCount;
    bCore = true;
    return CDIB::kLoaded;
}

// The colour table that follows the header: 4-byte entries, or 3-byte ones for the core form.
int ReadColorTable(CFile& file, BYTE* pBlock, int nColors, bool bCore) {
    RGBQUAD* pSlots = ColorsOf(pBlock);
    if (!bCore) {
        const UINT nBytes = static_cast<UINT>(nColors) * sizeof(RGBQUAD);
        return ReadFile(file, pSlots, nBytes) == nBytes ? CDIB::kLoaded : CDIB::kNotBitmap;
    }
    RGBTRIPLE aTriples[CDIB::kColorSlots];
    const UINT nBytes = static_cast<UINT>(nColors) * sizeof(RGBTRIPLE);
    if (ReadFile(file, aTriples, nBytes) != nBytes)
        return CDIB::kNotBitmap;
    for (int i = 0; i < nColors; ++i)
        pSlots[i] = RGBQUAD{aTriples[i].rgbtBlue, aTriples[i].rgbtGreen, aTriples[i].rgbtRed, 0};
    return CDIB::kLoaded;
}

// Rows stored top-down (negative height) are turned round, so every block is bottom-up.
void MakeBottomUp(BYTE* pBlock) {
    BITMAPINFOHEADER* pHeader = HeaderOf(pBlock);
    if (pHeader->biHeight >= 0)
        return;
    pHeader->biHeight = -pHeader->biHeight;
    const std::size_t nRow = static_cast<std::size_t>(RowLength(pHeader->biWidth));
    BYTE* pLow = pBlock + CDIB::kPixelOffset;
    BYTE* pHigh = pLow + nRow * static_cast<std::size_t>(pHeader->biHeight - 1);
    for (; pLow < pHigh; pLow += nRow, pHigh -= nRow)
        std::swap_ranges(pLow, pLow + nRow, pHigh);
}

// Depth, compression and sizes of the header now in the block, checked once the file was read.
int CheckPicture(const BITMAPINFOHEADER& h, std::uint64_t nPixelBytes) {
    if (h.biBitCount < 8)
        return CDIB::kTooShallow;
    if (h.biBitCount > 8)
        return CDIB::kTooDeep;
    if (h.biCompression != BI_RGB)
        return CDIB::kCompressed;
    if (h.biWidth < 1 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
        return CDIB::kNotBitmap;
    const std::int64_t nHeight = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    if (static_cast<std::uint64_t>(RowsLength(h.biWidth, nHeight)) > nPixelBytes)
        return CDIB::kShortPixels;
    return CDIB::kLoaded;
}

// Reads a whole bitmap file into a new block; on success block holds it.
int ReadBitmapFile(CFile& file, BlockPtr& block) {
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    bool bCore = false;
    if (const int nResult = ReadHeaders(file, fh, ih, bCore); nResult != CDIB::kLoaded)
        return nResult;

    const std::int64_t nColors = CountColors(ih.biBitCount, ih.biClrUsed, !bCore);
    if (nColors > CDIB::kColorSlots)
        return CDIB::kNotBitmap;
    ih.biClrUsed = CDIB::kColorSlots;

    // The pixel data run from the pixel offset to the file size the header gives. When they cannot
    // all be in the file (the offset lies past either size), nothing is allocated for them and the
    // read below is short.
    const DWORD dwFileLength = FileLength(file);
    const bool bPixelsInFile = fh.bfOffBits <= fh.bfSize && fh.bfSize <= dwFileLength;
    const DWORD dwPixelBytes = bPixelsInFile ? fh.bfSize - fh.bfOffBits : 0;
    block.reset(AllocBlock(std::uint64_t{CDIB::kPixelOffset} + dwPixelBytes));
    if (!block)
        return CDIB::kNoMemory;
    std::memset(block.get(), 0, BlockLength(block.get()));
    std::memcpy(block.get(), &ih, sizeof ih);

    if (const int nResult = ReadColorTable(file, block.get(), static_cast<int>(nColors), bCore);
        nResult != CDIB::kLoaded)
        return nResult;

    if (!bPixelsInFile || !SeekFile(file, fh.bfOffBits) ||
        ReadFile(file, block.get() + CDIB::kPixelOffset, dwPixelBytes) != dwPixelBytes)
        return CDIB::kShortPixels;

    if (const int nResult = CheckPicture(*HeaderOf(block.get()), dwPixelBytes); nResult != CDIB::kLoaded)
        return nResult;
    MakeBottomUp(block.get());
    return CDIB::kLoaded;
}

// ---- Colour matching -----------------------------------------------------------------------------
// The translation table of the last colour table and palette MapColorsToPalette matched: a picture
// that is mapped again (reloaded, or drawn anew on a palette display) with the same colours to the
// same palette entries costs no colour search. The table depends on the palette's entries and the
// slots' colours alone, so both are compared whole.
struct ColorMatch {
    bool bValid = false;
    int nEntries = 0;
    PALETTEENTRY aEntries[CDIB::kColorSlots] = {};
    RGBQUAD aSlots[CDIB::kColorSlots] = {};
    BYTE abyMap[CDIB::kColorSlots] = {};
};

bool s_bUseColorMatch = true;

ColorMatch& LastColorMatch() {
    static ColorMatch s_match;
    return s_match;
}

// The palette's entry nearest to each slot's colour.
void MatchColors(CPalette& palette, int nEntries, const RGBQUAD* pSlots, BYTE (&abyMap)[CDIB::kColorSlots]) {
    for (int i = 0; i < CDIB::kColorSlots; ++i) {
        const UINT nIndex =
            palette.GetNearestPaletteIndex(RGB(pSlots[i].rgbRed, pSlots[i].rgbGreen, pSlots[i].rgbBlue));
        abyMap[i] = nIndex < static_cast<UINT>(nEntries) ? static_cast<BYTE>(nIndex) : 0;
    }
}

// The red, green and blue of every slot; the fourth byte (the top of each little-endian word) is not
// looked at. One pass over all slots, which the compiler turns into vector compares.
bool SameColors(const RGBQUAD* a, const RGBQUAD* b) {
    std::uint32_t nDifference = 0;
    for (int i = 0; i < CDIB::kColorSlots; ++i) {
        std::uint32_t nA = 0, nB = 0;
        std::memcpy(&nA, a + i, sizeof nA);
        std::memcpy(&nB, b + i, sizeof nB);
        nDifference |= (nA ^ nB) & 0x00FFFFFFu;
    }
    return nDifference == 0;
}

bool SameEntries(const PALETTEENTRY* a, const PALETTEENTRY* b, int nEntries) {
    return std::memcmp(a, b, sizeof(PALETTEENTRY) * static_cast<std::size_t>(nEntries)) == 0;
}

// ---- Archive -------------------------------------------------------------------------------------
// Reads nCount bytes, growing the block as they arrive, so a count that the archive cannot back
// costs no more memory than the bytes that are there. False when the archive ends first; null block
// when memory ran out.
constexpr UINT kArchiveChunk = 1u << 20;

bool ReadArchiveBytes(CArchive& ar, BlockPtr& block, DWORD dwCount) {
    std::uint64_t nHave = 0;
    while (nHave < dwCount) {
        const UINT nStep = static_cast<UINT>(std::min<std::uint64_t>(kArchiveChunk, dwCount - nHave));
        BYTE* pGrown = block ? ResizeBlock(block.get(), nHave + nStep) : AllocBlock(nStep);
        if (!pGrown) {
            block.reset();
            return true;
        }
        (void)block.release();
        block.reset(pGrown);
        const UINT nRead = ar.Read(block.get() + nHave, nStep);
        nHave += nRead;
        if (nRead != nStep)
            return false;
    }
    return true;
}

} // namespace

// ---- CDIB ----------------------------------------------------------------------------------------

CDIB::CDIB() : m_pDib(NewCreatedBlock(16, 16)) {}

CDIB::~CDIB() {
    FreeBlock(m_pDib);
}

BITMAPINFOHEADER* CDIB::Header() {
    return HeaderOf(m_pDib);
}

void CDIB::Replace(BYTE* pNewDib) {
    FreeBlock(m_pDib);
    m_pDib = pNewDib;
}

int CDIB::GetWidth() {
    return m_pDib ? Header()->biWidth : 0;
}

int CDIB::GetHeight() {
    return m_pDib ? Header()->biHeight : 0;
}

COLORREF CDIB::GetPixelColor(int x, int y) {
    if (!m_pDib)
        return RGB(0, 0, 0);
    const RGBQUAD& slot = GetClrTabAddress()[GetPixelIndex(x, y)];
    return RGB(slot.rgbRed, slot.rgbGreen, slot.rgbBlue);
}

void CDIB::GetRect(CRect* pRect) {
    if (pRect)
        pRect->SetRect(0, 0, GetWidth(), GetHeight());
}

int CDIB::Create(int nWidth, int nHeight) {
    Replace(NewCreatedBlock(nWidth, nHeight));
    return m_pDib ? 1 : 0;
}

int CDIB::Load(CFile* pFile) {
    BlockPtr block;
    const int nResult = pFile ? ReadBitmapFile(*pFile, block) : kCannotOpen;
    Replace(nResult == kLoaded ? block.release() : nullptr);
    return nResult;
}

int CDIB::Load(LPCSTR pszFileName) {
    CFile file;
    if (!pszFileName || !file.Open(pszFileName, CFile::modeRead | CFile::shareDenyWrite)) {
        Replace(nullptr);
        return kCannotOpen;
    }
    const int nResult = Load(&file);
    file.Abort();
    return nResult;
}

int CDIB::GetStorageWidth() {
    return m_pDib ? static_cast<int>(RowLength(Header()->biWidth)) : 0;
}

BYTE* CDIB::GetPixelAddress(int x, int y) {
    if (!m_pDib || x < 0 || y < 0 || x >= Header()->biWidth || y >= Header()->biHeight)
        return nullptr;
    const std::size_t nRow = static_cast<std::size_t>(Header()->biHeight - 1 - y);
    return GetBitsAddress() + nRow * static_cast<std::size_t>(GetStorageWidth()) +
           static_cast<std::size_t>(x);
}

BYTE CDIB::GetPixelIndex(int x, int y) {
    const BYTE* p = GetPixelAddress(x, y);
    return p ? *p : 0;
}

RGBQUAD* CDIB::GetClrTabAddress() {
    return m_pDib ? ColorsOf(m_pDib) : nullptr;
}

BYTE* CDIB::GetBitsAddress() {
    return m_pDib ? m_pDib + kPixelOffset : nullptr;
}

BITMAPINFO* CDIB::GetBitmapInfoAddress() {
    return reinterpret_cast<BITMAPINFO*>(m_pDib);
}

int CDIB::GetNumColors() {
    if (!m_pDib)
        return 0;
    const BITMAPINFOHEADER* h = Header();
    return static_cast<int>(CountColors(h->biBitCount, h->biClrUsed, h->biSize == sizeof(BITMAPINFOHEADER)));
}

int CDIB::MapColorsToPalette(CPalette* pPalette) {
    // Pixels hold 8-bit indices, so a palette must have 1 to 256 entries to take them.
    const int nEntries = pPalette ? pPalette->GetEntryCount() : 0;
    if (nEntries < 1 || nEntries > kColorSlots)
        return kNoPalette;
    if (!m_pDib)
        return 1;
    RGBQUAD* pSlots = GetClrTabAddress();
    PALETTEENTRY aEntries[kColorSlots] = {};
    const UINT nGot = pPalette->GetPaletteEntries(0, kColorSlots, aEntries);
    BYTE abyMap[kColorSlots];
    ColorMatch& last = LastColorMatch();
    if (!s_bUseColorMatch) {
        MatchColors(*pPalette, nEntries, pSlots, abyMap);
    } else if (last.bValid && last.nEntries == nEntries && nGot == static_cast<UINT>(nEntries) &&
               SameEntries(last.aEntries, aEntries, nEntries) && SameColors(last.aSlots, pSlots)) {
        std::memcpy(abyMap, last.abyMap, sizeof abyMap);
    } else {
        MatchColors(*pPalette, nEntries, pSlots, abyMap);
        last.bValid = nGot == static_cast<UINT>(nEntries);
        last.nEntries = nEntries;
        std::memcpy(last.aEntries, aEntries, sizeof aEntries);
        std::memcpy(last.aSlots, pSlots, sizeof last.aSlots);
        std::memcpy(last.abyMap, abyMap, sizeof abyMap);
    }
    TranslateIndices(GetBitsAddress(), static_cast<std::size_t>(RowsLength(GetWidth(), GetHeight())), abyMap);

    for (UINT i = 0; i < static_cast<UINT>(kColorSlots); ++i) {
        const PALETTEENTRY pe = i < nGot ? aEntries[i] : PALETTEENTRY{0, 0, 0, 0};
        pSlots[i].rgbRed = pe.peRed;
        pSlots[i].rgbGreen = pe.peGreen;
        pSlots[i].rgbBlue = pe.peBlue;
    }
    return 1;
}

int CDIB::Draw(CDC* pDC, int x, int y) {
    if (!pDC || !m_pDib)
        return 0;
    // SetDIBitsToDevice always copies the source (SRCCOPY).
    const int nHeight = GetHeight();
    return ::SetDIBitsToDevice(pDC->GetSafeHdc(), x, y, static_cast<DWORD>(GetWidth()),
                               static_cast<DWORD>(nHeight), 0, 0, 0, static_cast<UINT>(nHeight),
                               GetBitsAddress(), GetBitmapInfoAddress(), DIB_RGB_COLORS);
}

void CDIB::CopyBits(CDIB* pDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                    int nTransparent) {
    if (!pDest || !m_pDib || !pDest->m_pDib)
        return;
    // Clip in 64 bits: the rectangle is narrowed wherever it leaves either picture.
    std::int64_t xs = xSrc, ys = ySrc, xd = xDest, yd = yDest, w = nWidth, h = nHeight;
    const auto clipLow = [&](std::int64_t& a, std::int64_t& b, std::int64_t& extent) {
        const std::int64_t nCut = std::max<std::int64_t>({0, -a, -b});
        a += nCut;
        b += nCut;
        extent -= nCut;
    };
    clipLow(xs, xd, w);
    clipLow(ys, yd, h);
    w = std::min({w, GetWidth() - xs, pDest->GetWidth() - xd});
    h = std::min({h, GetHeight() - ys, pDest->GetHeight() - yd});
    if (w <= 0 || h <= 0)
        return;

    const std::size_t nSrcRow = static_cast<std::size_t>(GetStorageWidth());
    const std::size_t nDestRow = static_cast<std::size_t>(pDest->GetStorageWidth());
    // The rectangle's last row is its lowest address in both bottom-up blocks.
    const BYTE* pSrc = GetPixelAddress(static_cast<int>(xs), static_cast<int>(ys + h - 1));
    BYTE* pDst = pDest->GetPixelAddress(static_cast<int>(xd), static_cast<int>(yd + h - 1));
    const std::size_t nBytes = static_cast<std::size_t>(w);
    // Whole rows of two pictures with one row length (no padding in between) lie in one block of each.
    // (Within one picture the rows are copied one after the other, which a block copy would not do
    // where they overlap.)
    if (nTransparent == -1 && pDest != this && nBytes == nSrcRow && nBytes == nDestRow) {
        std::memmove(pDst, pSrc, nBytes * static_cast<std::size_t>(h));
        return;
    }
    const BYTE byTransparent = static_cast<BYTE>(nTransparent & 0xFF);
    for (std::int64_t nRow = 0; nRow < h; ++nRow, pSrc += nSrcRow, pDst += nDestRow) {
        if (nTransparent == -1) {
            std::memmove(pDst, pSrc, nBytes);
            continue;
        }
        for (std::size_t i = 0; i < nBytes; ++i) {
            const BYTE by = pSrc[i];
            pDst[i] = by == byTransparent ? pDst[i] : by;
        }
    }
}

void CDIB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const DWORD dwCount = static_cast<DWORD>(BlockLength(m_pDib));
        ar << dwCount;
        if (dwCount)
            ar.Write(m_pDib, dwCount);
        return;
    }
    DWORD dwCount = 0;
    ar >> dwCount;
    if (dwCount == 0)
        return;
    BlockPtr block;
    if (!ReadArchiveBytes(ar, block, dwCount))
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (!block) {
        Replace(nullptr);
        return;
    }
    if (!IsValidBlock(block.get(), BlockLength(block.get())))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    Replace(block.release());
}

int UseColorMatchCache(int bUse) {
    const int bPrevious = s_bUseColorMatch ? 1 : 0;
    s_bUseColorMatch = bUse != 0;
    return bPrevious;
}
