// DerOde: controller objects for plant mimics. The one public header of the library: everything a host
// may call, read or write is declared here. Records that cross the library boundary have a fixed byte
// layout (1-byte packing, little-endian numbers, NUL-terminated text in fixed-size fields).
#pragma once

#include <platform/CString.h>
#include <platform/Geometry.h>
#include <platform/ImageList.h>
#include <platform/WinTypes.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#define DERODE_API __attribute__((visibility("default")))

class CDC;
class CWnd;
class CToolTipCtrl;
class CParmViewCoordinator;
class CParmTitleView;
class CChainIndex;

// ---------------------------------------------------------------------------------------------------
// Records exchanged with the host

#pragma pack(push, 1)

// Numeric address of a networked controller; its text form is "fff:sss" (three digits each).
struct SYSADR {
    BYTE byFirst;
    BYTE bySecond;
};

// Names one parameter view: a controller (address and type name) under one mimic name at one position.
struct APPLKEY {
    char szSysAdr[8];
    char szName[14];
    char szMimic[17];
    WORD nPosX;
    WORD nPosY;
};

// One symbol of a symbol view with the value range, both ends included, for which it is shown.
struct DERODESYMBOL {
    char szSymbol[9];
    float fFrom;
    float fTo;
};

// Description of one view. Bytes 44 to 179 are laid out by byKind: 0 symbol view, 1 text view,
// 2 title view (area unused), 3 picture view.
struct DERODEECT {
    char szName[14];
    char szMimic[17];
    BYTE byViewNo;
    WORD wVersion;
    BYTE byParId1;
    BYTE byParId2;
    BYTE byParId3;
    BYTE byParId4;
    BYTE byParType;
    WORD nPosX;
    WORD nPosY;
    BYTE byKind;
    __extension__ union {
        DERODESYMBOL aSymbols[8];
        struct {
            char szLeadText[33];
            char szTrailText[33];
            char szFontName[33];
            int nFontSize;
            COLORREF crText;
            BYTE abyTextUnused[29];
        };
        struct {
            char szPicture[31];
            BYTE abyPictureUnused[105];
        };
        BYTE abyKindArea[136];
    };
};

// One parameter of one controller. byParType travels with it but takes no part in its identity.
struct KIVPARID {
    char szSysAdr[8];
    BYTE byParId1;
    BYTE byParId2;
    BYTE byParId3;
    BYTE byParType;
};

// A parameter value as handed to the host: integral types in iVal (the upper two bytes untouched),
// the others in fVal.
union KIVVAL {
    SHORT iVal;
    float fVal;
};

#pragma pack(pop)

static_assert(sizeof(SYSADR) == 2);
static_assert(offsetof(SYSADR, byFirst) == 0 && offsetof(SYSADR, bySecond) == 1);

static_assert(sizeof(APPLKEY) == 43);
static_assert(offsetof(APPLKEY, szSysAdr) == 0 && offsetof(APPLKEY, szName) == 8);
static_assert(offsetof(APPLKEY, szMimic) == 22 && offsetof(APPLKEY, nPosX) == 39);
static_assert(offsetof(APPLKEY, nPosY) == 41);

static_assert(sizeof(DERODESYMBOL) == 17);
static_assert(offsetof(DERODESYMBOL, szSymbol) == 0 && offsetof(DERODESYMBOL, fFrom) == 9);
static_assert(offsetof(DERODESYMBOL, fTo) == 13);

static_assert(sizeof(DERODEECT) == 180);
static_assert(offsetof(DERODEECT, szName) == 0 && offsetof(DERODEECT, szMimic) == 14);
static_assert(offsetof(DERODEECT, byViewNo) == 31 && offsetof(DERODEECT, wVersion) == 32);
static_assert(offsetof(DERODEECT, byParId1) == 34 && offsetof(DERODEECT, byParId2) == 35);
static_assert(offsetof(DERODEECT, byParId3) == 36 && offsetof(DERODEECT, byParId4) == 37);
static_assert(offsetof(DERODEECT, byParType) == 38 && offsetof(DERODEECT, nPosX) == 39);
static_assert(offsetof(DERODEECT, nPosY) == 41 && offsetof(DERODEECT, byKind) == 43);
static_assert(offsetof(DERODEECT, aSymbols) == 44 && offsetof(DERODEECT, aSymbols[7]) == 44 + 7 * 17);
static_assert(offsetof(DERODEECT, aSymbols[7].fTo) == 176);
static_assert(offsetof(DERODEECT, szLeadText) == 44 && offsetof(DERODEECT, szTrailText) == 77);
static_assert(offsetof(DERODEECT, szFontName) == 110 && offsetof(DERODEECT, nFontSize) == 143);
static_assert(offsetof(DERODEECT, crText) == 147 && offsetof(DERODEECT, abyTextUnused) == 151);
static_assert(offsetof(DERODEECT, szPicture) == 44 && offsetof(DERODEECT, abyPictureUnused) == 75);
static_assert(offsetof(DERODEECT, abyKindArea) == 44);

static_assert(sizeof(KIVPARID) == 12);
static_assert(offsetof(KIVPARID, szSysAdr) == 0 && offsetof(KIVPARID, byParId1) == 8);
static_assert(offsetof(KIVPARID, byParId2) == 9 && offsetof(KIVPARID, byParId3) == 10);
static_assert(offsetof(KIVPARID, byParType) == 11);

static_assert(sizeof(KIVVAL) == 4 && sizeof(KIVVAL::iVal) == 2 && sizeof(KIVVAL::fVal) == 4);

// All 180 bytes 0, then wVersion 1. Always 1.
DERODE_API int InitDerOde(DERODEECT& obj);

// 1 when both bytes are equal, else 0 (and the reverse for !=).
DERODE_API int operator==(const SYSADR& a, const SYSADR& b);
DERODE_API int operator!=(const SYSADR& a, const SYSADR& b);

// ---------------------------------------------------------------------------------------------------
// Numbers and logical coordinates

// The value with nDecimals digits after the point, cut off rather than rounded; "-" for every value
// below 0, also when its integer part is 0.
DERODE_API CString ftoa(float fValue, UINT nDecimals);

// Mimic units to window units: every coordinate divided by its ratio and truncated towards zero.
DERODE_API CRect RealToLog(const CRect& rc, const float& fRatioX, const float& fRatioY);
DERODE_API CPoint RealToLog(const CPoint& pt, const float& fRatioX, const float& fRatioY);
DERODE_API WORD RealToLog(const WORD& w, const float& fRatio);
// Window units to mimic units: every coordinate multiplied by its ratio and truncated towards zero.
DERODE_API CRect LogToReal(const CRect& rc, const float& fRatioX, const float& fRatioY);
DERODE_API CPoint LogToReal(const CPoint& pt, const float& fRatioX, const float& fRatioY);
DERODE_API WORD LogToReal(const WORD& w, const float& fRatio);

// ---------------------------------------------------------------------------------------------------
// Parameter-id list

// Growable array of the parameter-id list. When it must grow beyond its capacity, the new capacity is
// the larger of the requested size and the old capacity plus a step of one eighth of the current size,
// kept within 4 and 1024. New elements are value-initialised (zero for plain records); RemoveAll frees
// the storage. The storage behind the capacity grows by at least half its size each time it must, so
// that filling a long array element by element costs in proportion to its length.
template <class TYPE> class CZizArray {
public:
    CZizArray() = default;
    CZizArray(const CZizArray&) = delete;
    CZizArray& operator=(const CZizArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCapacity() const { return m_nMaxSize; }
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }
    const TYPE& operator[](int nIndex) const { return m_pData[nIndex]; }

    void SetSize(int nNewSize) {
        if (nNewSize <= 0) {
            RemoveAll();
            return;
        }
        if (nNewSize > m_nMaxSize)
            Grow(nNewSize);
        for (int i = nNewSize; i < m_nSize; ++i)
            m_pData[i] = TYPE{};
        for (int i = m_nSize; i < nNewSize; ++i)
            m_pData[i] = TYPE{};
        m_nSize = nNewSize;
    }

    // Taken by value: the element may be one of this array's own, which growing would move.
    int Add(TYPE element) {
        SetSize(m_nSize + 1);
        m_pData[m_nSize - 1] = std::move(element);
        return m_nSize - 1;
    }

    void RemoveAll() {
        m_pData.reset();
        m_nSize = 0;
        m_nMaxSize = 0;
        m_nAllocated = 0;
    }

    // Storage for nCount elements, so that adding up to that many allocates nothing; the capacity the
    // array reports still follows its rule.
    void Reserve(int nCount) {
        if (nCount > m_nAllocated)
            Allocate(nCount);
    }

    // RemoveAll before the array is filled again with nCount elements: storage that holds them, and
    // not more than twice as many, is kept for them instead of being freed and allocated again.
    void RemoveAllToRefill(int nCount) {
        if (nCount > m_nAllocated || m_nAllocated / 2 > nCount) {
            RemoveAll();
            Reserve(nCount);
            return;
        }
        m_nSize = 0;
        m_nMaxSize = 0;
    }

private:
    void Grow(int nNewSize) {
        const long long nGrowBy = std::clamp(m_nSize / 8, 4, 1024);
        const long long nMax = std::max<long long>(nNewSize, m_nMaxSize + nGrowBy);
        const int nNewMax = static_cast<int>(std::min<long long>(nMax, 0x7FFFFFFF));
        if (nNewMax > m_nAllocated) {
            const long long nAllocate = std::max<long long>(nNewMax, m_nAllocated + m_nAllocated / 2LL);
            Allocate(static_cast<int>(std::min<long long>(nAllocate, 0x7FFFFFFF)));
        }
        m_nMaxSize = nNewMax;
    }

    void Allocate(int nCount) {
        auto pNew = std::make_unique<TYPE[]>(static_cast<std::size_t>(nCount));
        std::move(m_pData.get(), m_pData.get() + m_nSize, pNew.get());
        m_pData = std::move(pNew);
        m_nAllocated = nCount;
    }

    std::unique_ptr<TYPE[]> m_pData;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nAllocated = 0; // elements of storage behind m_pData, at least m_nMaxSize
};

// The positions of the parameters that the views of one controller show on one mimic page. Keys that
// differ only in position share one record. A position occurs once for every view that added it; the
// record grows with the page, so a page with any number of views keeps all its parameters.
struct PARMCOORDREF {
    APPLKEY key;
    std::vector<int> anIndex;
};

// The parameters of a controller with a reference count and a value cell each, and per mimic page the
// positions its views use. Value cells are separate heap floats that keep their address while the list
// grows; a new cell holds -1e8 (no value yet).
class DERODE_API CZizParIdList {
public:
    CZizParIdList();
    virtual ~CZizParIdList();
    CZizParIdList(const CZizParIdList&) = delete;
    CZizParIdList& operator=(const CZizParIdList&) = delete;

    // Position of the parameter; -1 when it is new, the list holds 26 and bForce is 0.
    int Add(const KIVPARID& id, const APPLKEY& key, float*& pfValue, int bForce);
    // A position outside the list gives an all-zero identifier.
    KIVPARID GetAt(int nIndex) const;
    int GetSize() const;
    void RemoveAll();
    // Identifiers only, without counts, cells or page records; the number appended.
    int Append(CZizParIdList& source);
    // The parameters of the source's page record for key, added with force; this list's size, or 0
    // when the source has no page records.
    int Append(CZizParIdList& source, const APPLKEY& key);
    int operator==(const KIVPARID& id) const;
    // 0 when the list has a page record for key, else 1.
    int NotEqual(const APPLKEY& key) const;
    // The reference count, or -1 when the parameter is not in the list.
    int GetViewRefCount(const KIVPARID& id) const;
    // Stores fValue when it differs from the cell by 0.05 or more; 1 when stored.
    int UpdateZIZParameter(const KIVPARID& id, float fValue);

protected:
    // Index of the page record that received the position.
    int AddParmCoordRef(int nIndex, const APPLKEY& key);

    CZizArray<int> m_arRefCount;
    CZizArray<KIVPARID> m_arParId;
    CZizArray<float*> m_arValue;
    CZizArray<PARMCOORDREF> m_arCoordRef;

private:
    friend class CDerOdeect;
    // RemoveAll before nIdentifiers identifiers are appended (GetZIZParamList refilling a host's list).
    void RemoveAllToRefill(int nIdentifiers);

    int FindParId(const KIVPARID& id) const;
    int FindCoordRef(const APPLKEY& key) const;
    void CompleteParallelArrays();
};

// ---------------------------------------------------------------------------------------------------
// Symbol image list

// Symbols by name: each symbol asked for once is kept as one image in a 32 x 32 and one in a 16 x 16
// image list, at the same position in both. A symbol comes from "<directory><name>.ico"; when that file
// cannot be loaded, from the library's built-in icon of that name; else it gets the platform's logo and
// its file name is recorded for GetLastError. Names match whatever the case of their ASCII letters.
// A name that could reach outside the directory (a path separator, "..", a byte a plain file name
// cannot hold) is never looked for as a file.
class DERODE_API CSymbolImgList {
public:
    // One loaded symbol; nIndex is its position in both image lists.
    struct ImageData {
        CString csName; // lower case
        int nIndex;
        ImageData* pNext;
    };

    CSymbolImgList();
    ~CSymbolImgList();
    CSymbolImgList(const CSymbolImgList&) = delete;
    CSymbolImgList& operator=(const CSymbolImgList&) = delete;

    // While nothing is loaded and no directory is set: stores the directory and makes both image lists
    // afresh (with masks, 2 images to start and to grow by, background CLR_NONE). Always 1.
    int Create(CString csPath);
    // Stores the directory and makes both image lists with these sizes and flags; the large list's
    // result.
    int Create(CString csPath, int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Stores the directory and loads the seventeen built-in names not loaded yet. 1.
    int SetSymbolPath(CString csPath);
    CString GetSymbolPath();

    // Loads the symbol unless it is in the list; 0 for an empty name, else 1.
    int ReadImage(CString csName);
    // Every non-empty symbol name of the view description, whatever its kind. 1.
    int ReadImage(DERODEECT obj);
    // Keeps a copy of the caller's icon under the name; for a name already loaded the icon replaces its
    // image. 0 for an empty name, a null icon or no directory, else 1.
    int ReadImage(CString csName, HICON hIcon);
    // A new icon (the caller's) of the symbol, loading it first; null when it cannot be in the list.
    HICON GetImage(CString csName, int bSmall);
    // Draws a loaded symbol at pt with the image-list style nStyle; never loads. 1 when the name is in
    // the list, else 0.
    int Draw(CDC* pDC, CString csName, CPoint pt, UINT nStyle, int bSmall);
    // Both lists; returns the large list's previous colour.
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    // The file names that could not be loaded since the last call, each ended by "\n"; returns their
    // number and clears the record.
    int GetLastError(CString& csError);

protected:
    ImageData* m_pFirst;
    CString m_csPath; // used as a plain prefix: ends with a path separator
    CImageList m_ilLarge;
    CImageList m_ilSmall;
    int m_nErrors;
    CString m_csErrors;

private:
    // A new entry for the (lower-case) name, not linked; null without a directory or name.
    ImageData* LoadFile(CString csName);
    void InitImageData(ImageData* pData);
};

// The module's one symbol list, shared by every controller object and the host.
DERODE_API extern CSymbolImgList g_silSymbols;

// ---------------------------------------------------------------------------------------------------
// Module

// Names of database tables: the parameter descriptions, read by the description lookup, and two
// tables the library only offers to the host.
DERODE_API extern CString g_dbZizDes;
DERODE_API extern CString g_dbNetCnf;
DERODE_API extern CString g_dbDerOde;
// Offered to the host; the symbol directory itself is kept by the symbol list.
DERODE_API extern CString g_csSymbolPath;

// Registers the window class "ZOREDUV" for the host's mimic windows: 1 when the class is registered
// (also when it was registered before), else 0. The window is not used.
DERODE_API int InitObjDll(CWnd* pWnd);

// Raised to the host by value; nothing in the library catches it.
enum ErrorCodes {
    ecFileDialogFailed = -2, // the picture loader's file dialog was cancelled or failed
};

// Shows the database error box: text 300 of "ZOREDUV", a line feed, "nRc = " and nRc. Always 1; the
// three texts are not used.
DERODE_API int TranslateDbError(int nRc, CString csUnused1, CString csUnused2, CString csUnused3);

// ---------------------------------------------------------------------------------------------------
// Controller object

class DERODE_API CDerOdeect {
public:
    // Every construction makes pWnd the host window of all controller objects; the shared tooltip
    // control is made on it when there is none.
    explicit CDerOdeect(CWnd* pWnd);
    // Deletes the parameter views and the rest of the chain, then the shared tooltip control when the
    // host window has no handle or the control holds no tools.
    virtual ~CDerOdeect();
    CDerOdeect(const CDerOdeect&) = delete;
    CDerOdeect& operator=(const CDerOdeect&) = delete;

    // Makes sure an element for key's address and type name exists: its position, counted from 1 at
    // this element, or -1 when it existed already or the host window has no handle.
    int CreateDerOde(const APPLKEY& key);
    // This element when it has no controller yet, else null.
    CDerOdeect* IsEmpty();
    // Deletes every parameter view and the rest of the chain and empties this element; with
    // bDelToolTip the shared tooltip control too. Always 1.
    int DeleteAllViews(int bDelToolTip);

    // Hands a message of the host window to the shared tooltip control once for every element of the
    // chain: 1, or 0 without a control. WM_ACTIVATE is not relayed: it marks every parameter view for
    // redrawing and gives 0. WM_NCDESTROY deletes the control: 1, or 0 without one.
    int RelayEvent(MSG* pMsg);
    // Switches the host window's tooltips and the shared control on or off: 1, or 0 without a control.
    int ActivateToolTip(int bActivate);

    // Source 1: the symbol list's record of the files that could not be loaded (their number; their
    // names, each ended by "\n", in csError), cleared by the call. Other sources: 0, csError unchanged.
    int GetLastError(int nSource, CString& csError);
    // What GetLastError leaves in an empty text.
    CString GetLastErrorText(int nSource);

    static CString SysAdrToStr(SYSADR adr);
    static SYSADR StrToSysAdr(CString csSysAdr);

    // 1 when this object's address text is the text form of adr; the rest of the chain is not asked.
    int operator==(const SYSADR& adr) const;

    // The module's symbol list (g_silSymbols), with its results.
    int ReadImage(CString csName, HICON hIcon);
    HICON GetImage(CString csName, int bSmall);
    int SetSymbolPath(CString csPath);
    CString GetSymbolPath();

    // Makes sure the controller of key exists and has the parameter view key names: positive on
    // success, -1 no window handle, -2 incomplete key, -3 the parameter view exists, -4 no tooltip
    // control or parameter view, -5 the address belongs to another type name.
    int Create(APPLKEY& key);

    // The boolean texts of the whole module, when both are given (the chain's, the parameter views'
    // and the views').
    void SetBoolText(CString csOn, CString csOff);

    // The link to another mimic of the parameter view key names (address, mimic name, position);
    // nRef 0 removes it. GetMimicRef gives 0xFFFF when there is no such parameter view.
    void SetMimicRef(const APPLKEY& key, unsigned short nRef, const CString& csMimic);
    unsigned short GetMimicRef(const APPLKEY& key, CString& csMimic) const;

    // The picture of a mimic page: key's type name and mimic name (the position is not compared).
    // Every parameter view of the page, in every element of the chain with key's type name, hands the
    // file name (relative to the picture directory) to its first view; the bitwise OR of the views'
    // results, 1 once a picture view was reached, else 0.
    int SetApplPicFile(const APPLKEY& key, const CString& csFile);
    // The file name of the first such parameter view's first view; empty when none matches.
    CString GetApplPicFile(const APPLKEY& key);

    // Adds the view obj describes to the parameter view key names, on the element with key's address
    // (made first on an empty head, and the parameter view too with bCreate 1); bForce lets this
    // element's parameter list exceed 26. The view's number, 1 for a title description, 0 when the
    // parameter view could not be made; -1 no element has the address, or the number does not follow
    // (the view is linked all the same), or no number is left (a parameter view holds at most 255
    // views, numbered up to 255; nothing is linked); -2 no such parameter view (without bCreate) or
    // none with obj's mimic name, -3 an incomplete or inconsistent request, -4 the view refused the
    // description, -5 no view for the kind, -6 the parameter list is full. obj's offset is filled in
    // when obj gives neither offset nor number.
    int AddNewView(DERODEECT& obj, APPLKEY& key, int bCreate, int bForce);
    // Replaces the view with obj's number in the parameter view with obj's mimic name of the element
    // at csSysAdr (kinds 0 and 1). 0 on success; -1 no such view or another kind, or an empty head or
    // an element without parameter views, or the parameter view is being dragged; -2 no element has
    // the address; -6 parameter list full.
    int ModifyView(DERODEECT& obj, const CString& csSysAdr);
    // Reads back the view with obj's number of the parameter view with obj's name and mimic name on
    // the element at csSysAdr: the number, 0 when no view has it, -1 when there is no such parameter
    // view (or it has no views).
    int GetViewParameters(DERODEECT& obj, const CString& csSysAdr);
    // Frames on (1) or off (0): of the first view of each parameter view, or of the parameter views
    // themselves. An empty name means every element, else only the first with that type name; an
    // empty mimic name every parameter view, else only the first with that mimic name.
    void SetViewFrame(int bShow, CString csName, CString csMimic);
    void SetParmViewFrame(int bShow, CString csName, CString csMimic);

    // Draws the chain's parameter views that changed or meet rcClip (mimic units) on pDC: 1, or 0
    // for a null context.
    int DrawZiz(CDC* pDC, const CRect& rcClip);
    // The same, clipped to the host window's client area at its scroll position.
    int DrawZiz(CDC* pDC, int nUnused);
    // Marks every parameter view, view and title view of the chain as changed; nothing is invalidated.
    void RedrawObj(CWnd* pWnd);
    // The union of all parameter views and their title views, in mimic units; (0, 0, 0, 0) for none.
    CRect GetMinMimicSize();
    // Records the host window's scroll position and moves every tool by it; nothing happens when the
    // position is the one recorded.
    void NewScrollPos(CPoint pt);
    // Mimic units per window unit, for the tools of parameter views and views. Always 1.
    int SetLogicRatio(const float& fRatioX, const float& fRatioY);

    // The mouse, with points in the host window's client coordinates. GetMouseHit selects the
    // parameter view under the point (the one created last where several overlap) and names it in
    // key: 1, else 0 with key untouched; without the control key (0x8) in nFlags every other
    // parameter view loses its selection. Moving lets the user drag the parameter view (or, with the
    // views switch, the single view) under the point while the left button is down: non-zero when
    // something moved; the caller repaints then. While the drag runs, the host's window procedure may
    // call the library: what would delete part of the dragged parameter view is refused, and when the
    // chain goes (DeleteAllViews, the head deleted) the drag ends with 0, touching nothing of it.
    int GetMouseHit(UINT nFlags, CPoint point, APPLKEY& key);
    int Moving(CWnd* pWnd, UINT nFlags, CPoint point, CDC* pDC);
    // Switch drags of whole parameter views or of single views on; 1 switches the other off.
    void SetMoveParmView(int bMove);
    void SetMoveViews(int bMove);
    // Steps every view one display state on without live values (nTest 0), or about one parameter
    // view in five (rand()); the area to repaint.
    CRect TestViewSequences(CWnd* pWnd, UINT nTest);

    // ---- Parameter coordinates and flags ----
    // The parameter views of the elements with the address, or of every element for "255:255"; the
    // second counts only the selected ones (0x20).
    int GetParmCoordCount(CString csSysAdr) const;
    int GetSelParmCoordCount(CString csSysAdr) const;
    // Walks the parameter views of the whole chain: an all-zero key starts the walk (1, only the
    // key's first byte set to '2'); each further call with the same key fills it with the next
    // parameter view that has a bit of nMask (0: any) and returns 1, or returns 0 at the end. One walk
    // at a time.
    int GetNextParmCoord(APPLKEY& key, WORD nMask);
    // Deletes the parameter view of key (address, type name, mimic name, position) with its tools, and
    // every element between this one and the owner left without parameter views: 1, else 0 (also
    // when it or a parameter view in front of it is being dragged). The context is not used.
    int DeleteParmCoord(const APPLKEY& key, CDC* pDC);
    // The title of the parameter view at key's address, mimic name and position; empty without one.
    CString GetParmCoordTitle(const APPLKEY& key) const;
    // Sets it when key's type name is the element's too: 1, else 0.
    int SetParmCoordTitle(const APPLKEY& key, const CString& csTitle);
    // The parameter-view flags of key's parameter view, or -1.
    int GetParmCoordFlags(const APPLKEY& key) const;
    // Parameter-view flags for key's parameter views (every one for "255:255", along the chain): 0,
    // or 128 when no element took them or the one that did has no parameter views.
    UINT SetParmCoordFlags(const APPLKEY& key, const UINT& nFlags);
    // The parameter flags of the first view that shows id's parameter, 2 while it has no value yet,
    // or -1.
    int GetParmFlags(const KIVPARID& id) const;
    // Parameter flags for the views of id's parameter (every controller for "255:255", every
    // parameter for the bytes 255, 255, 255): 0, or 128 as SetParmCoordFlags.
    UINT SetParmFlags(const KIVPARID& id, const UINT& nFlags);

    // ---- Polling list and live values ----
    // Fills list with the parameters to poll of the elements with the address ("255:255": all),
    // from the last element to this one; the number is not used. 1, or 0 when the list is empty.
    int GetZIZParamList(CZizParIdList& list, WORD nNumber, CString csSysAdr);
    // The same with the parameters of key's parameter view only, with counts and cells of the list's
    // own.
    int GetZIZParamList(CZizParIdList& list, WORD nNumber, APPLKEY& key);
    // Stores a polled value (when it differs by 0.05 or more) and returns the area that waited for
    // repainting before this call; the views of the parameter return to their normal state.
    CRect UpdateZIZParameter(const KIVPARID& id, float fValue);
    // The parameter's value in the host's form by its view's type byte: 1, or 0 when no view shows it.
    int GetParameterData(const KIVPARID& id, KIVVAL& value) const;
    // How many views registered the parameter, or -1.
    int GetViewRefCount(const KIVPARID& id) const;
    // The union of everything in the chain that waits for repainting; empty when nothing does.
    CRect GetInvalidRect() const;

    static CWnd* m_pWnd;
    static CToolTipCtrl* m_pToolTip;
    static int m_iToolTipCount;
    static CString m_csOn;
    static CString m_csOff;
    static int m_bMoveViews;
    static int m_bMoveParmView;
    static int m_bUseCustTxt;

protected:
    CString m_csSysAdr = "000:000";
    CPoint m_ptScroll;
    CString m_csName = "EmptyZiz";
    CZizParIdList m_ParIdList;
    CParmViewCoordinator* m_pFirstParmView = nullptr;
    CParmViewCoordinator* m_pCurParmView = nullptr;
    CDerOdeect* m_pNext = nullptr;
    int m_bFirstUpdate = 1;

    // The parameter view of this element with key's type name, mimic name and position, when key's
    // address and type name are this element's; else null.
    CParmViewCoordinator* ParmViewExist(const APPLKEY& key);
    // Gives the element with key's address and type name its first parameter view (the shared
    // tooltip control first, when there is none): 1 when the control then holds as many tools as
    // were counted, else 0.
    int AddNewParmView(const APPLKEY& key);

private:
    friend class CChainIndex;

    // A successor made by the chain, listed in the index of the element that appends it.
    CDerOdeect(CWnd* pWnd, CChainIndex* pChainIndex);

    // The index of this element's chain, owned by the chain's head.
    CChainIndex* m_pChainIndex;

    // The title view of the parameter view at key's mimic name and position of the first element with
    // key's address; null when there is none.
    CParmTitleView* FindTitleView(const APPLKEY& key) const;
    // AddNewView, ModifyView and AddNewParmView on the element that takes the call.
    int AddViewHere(DERODEECT& obj, const APPLKEY& key, int bCreate, int bForce);
    int ModifyViewHere(DERODEECT& obj);
    int AddFirstParmView(const APPLKEY& key);
    // The parameter a view description names, on this element's controller.
    KIVPARID ViewParId(const DERODEECT& obj) const;
    // The key of this element's first parameter view.
    APPLKEY FirstParmCoordKey() const;
    // Create on the element with key's address: the parameter view for key, the element's first or
    // appended to its list.
    int CreateParmViewFor(const APPLKEY& key);
    // The walk of SetParmCoordFlags and SetParmFlags: apply(first parameter view, every controller)
    // on the element with the address, or on every element for "255:255".
    template <class Apply> UINT SetFlagsAlongTheChain(const char (&szSysAdr)[8], Apply apply);

    // The steps of the destructor and of DeleteAllViews on this element alone.
    void ReleaseParmViews();
    void EmptyElement(int bDelToolTip);
    // Deletes the rest of the chain, its last element first.
    void DeleteSuccessors();
    // Appends a new element to this one, the last of the chain, with what this element hands on to it.
    CDerOdeect* AppendSuccessor();
    void HandOnTo(CDerOdeect& newElement) const;
    // Names the element; every change of the address or type name goes through here.
    void SetIdentity(const CString& csName, const CString& csSysAdr);
    // 1 when the host window exists and has a window handle.
    static int HasWindowHandle();
};
