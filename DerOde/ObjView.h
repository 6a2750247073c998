// The base of every view: one graphical element of a parameter view (a symbol, a text, a picture or
// the title). The views of a parameter view form a singly linked chain; each view owns the next one,
// and most operations act on the view and then pass the same call on, so that one call on the first
// view reaches the whole chain. View numbers are bytes, so a chain holds at most 255 views; the walks
// that no view class overrides are loops, the others pass the call on view by view.
#pragma once

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/RectTracker.h>
#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <cstddef>

// Bits of a view's m_nFlags: the parameter flags as applied to the view.
inline constexpr UINT nViewSnapToGrid = 0x0001; // snap to the 16-unit grid when dropped
inline constexpr UINT nViewWaiting = 0x0002;    // no value yet: "InitWait" is drawn over the view
inline constexpr UINT nViewCrossed = 0x0008;    // invalid: both diagonals are drawn
inline constexpr UINT nViewSelected = 0x0020;   // selected (title view)
inline constexpr UINT nViewSmall = 0x0100;      // symbols 16 by 16 instead of 32 by 32
inline constexpr UINT nViewOutOfRange = 0x0200; // the cell holds fCellOutOfRange

// What a value cell holds before the first value, and when its value is out of range.
inline constexpr float fCellNoValue = -1e8f;
inline constexpr float fCellOutOfRange = 1e8f;

// Kind codes of the concrete views (DERODEECT.byKind); 4 is a bare base view.
inline constexpr int nKindSymbol = 0;
inline constexpr int nKindText = 1;
inline constexpr int nKindTitle = 2;
inline constexpr int nKindPicture = 3;
inline constexpr int nKindNone = 4;

// The tool identifier of a view that has no tool.
inline constexpr UINT nNoTool = 0xFFFFFFFF;

#pragma pack(push, 1)
// Selects the views that Highlight tints: every view when the three parameter bytes are 0xFF, else
// the views of that parameter whose rectangle holds the point, provided szSysAdr is an address text.
struct VIEWSELECT {
    char szSysAdr[8];
    BYTE byParId1;
    BYTE byParId2;
    BYTE byParId3;
    BYTE byUnused;
    WORD nPointX;
    WORD nPointY;
};
#pragma pack(pop)

static_assert(sizeof(VIEWSELECT) == 16);
static_assert(offsetof(VIEWSELECT, szSysAdr) == 0 && offsetof(VIEWSELECT, byParId1) == 8);
static_assert(offsetof(VIEWSELECT, byParId2) == 9 && offsetof(VIEWSELECT, byParId3) == 10);
static_assert(offsetof(VIEWSELECT, byUnused) == 11 && offsetof(VIEWSELECT, nPointX) == 12);
static_assert(offsetof(VIEWSELECT, nPointY) == 14);

// m_rect (from the tracker) is the view's rectangle in mimic units; m_nStyle its frame.
class CObjView : public CRectTracker {
public:
    // Origin (x, y); the cell, when given, is set to fCellNoValue.
    CObjView(int x, int y, float* pValue);
    // Deletes the rest of the chain.
    ~CObjView() override;
    CObjView(const CObjView&) = delete;
    CObjView& operator=(const CObjView&) = delete;

    // ---- Own virtual operations, in the order of their slots ----
    // Lays out the texts of the chain (text views); the base passes the call on.
    virtual void LayoutChain(CDC* pDC, CSize* pszLeadMax, CSize* pszTrailMax);
    virtual CString GetPictureFile();
    // Reads the view's description back into obj when obj.byViewNo is this view's number; 1, else 0.
    // The chain is not searched here.
    virtual int GetViewData(DERODEECT& obj);
    // Paints the view and the rest of the chain.
    virtual BOOL DrawView(CDC* pDC) = 0;
    // Tints the views that sel selects and draws "InitWait" on waiting views, along the chain.
    virtual void Highlight(CDC* pDC, COLORREF crTint, const VIEWSELECT& sel);
    // Recomputes the rectangle from the content, and the rest of the chain.
    virtual void RecalcSize(CWnd* pWnd) = 0;
    virtual BOOL SetPictureFile(const CString& csFile);
    // Switches text views to descriptions per controller; the base passes the call on.
    virtual void SetTextMode(int bOn, CString* pName, CString* pSysAdr);
    // Moves the view and its origin with the parameter view, and the rest of the chain.
    virtual void MoveBy(CPoint ptDelta, CWnd* pWnd, CToolTipCtrl* pToolTip, BOOL bForce);
    // One step of the test sequence; the rectangle to repaint, united along the chain.
    virtual CRect NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip);
    // Links pView at the end of the chain; its number, or -1 when its number does not follow. A view
    // the chain has no room for is not linked (-1; the caller keeps it).
    virtual int AppendView(CObjView* pView);
    // This view takes the place of the view in the chain behind *ppSlot with its number; its number,
    // or -1 when no view has it.
    virtual int ReplaceView(CObjView** ppSlot, CWnd* pWnd, CToolTipCtrl* pToolTip);
    virtual BOOL UpdateToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, CString csText);
    // Takes the common part of a description; 0 (nothing changed) for a version above 2 or a
    // fourth parameter byte with a type outside 248 to 253.
    virtual BOOL SetViewData(DERODEECT& obj);
    virtual int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) = 0;

    // ---- Chain operations ----
    // Whether view may follow this chain: it holds fewer than 255 views, and a view without a number
    // would get one up to 255.
    bool HasRoomFor(const CObjView& view);
    // Registers tool nId with pText, or "ZIZ Parameter View" without one; the control's tool count.
    int RegisterTool(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, const CString* pText);
    void DelToolTips(CWnd* pWnd, CToolTipCtrl* pToolTip);
    void ScrollToolTips(CWnd* pWnd, CToolTipCtrl* pToolTip, CPoint ptScroll);
    // The last view stores the view ratio; then every view, last first, moves its tool. 1.
    int SetLogicRatio(const float& fX, const float& fY, CWnd* pWnd, CToolTipCtrl* pToolTip);
    // rc united with the rectangles of this view and all its followers.
    CRect GetChainRect(CRect rc);
    void ResetTracking();
    void SetStyle(UINT nStyle);
    // The parameter of id is this view's, or id names every parameter (0xFF three times).
    BOOL MatchParId(const KIVPARID& id) const {
        if (id.byParId1 == 0xFF && id.byParId2 == 0xFF && id.byParId3 == 0xFF)
            return 1;
        return id.byParId1 == m_byParId[0] && id.byParId2 == m_byParId[1] && id.byParId3 == m_byParId[2];
    }
    // Parameter flags for every view of the chain that shows id's parameter (when nFlags is 0 or
    // has a bit of 0x038F): its cell, style and flags.
    void SetParmFlags(const KIVPARID& id, const UINT& nFlags);
    // The flags of the first view of the chain that shows id's parameter and has a cell: 2 while the
    // cell holds no value yet; -1 when no view qualifies.
    int GetParmFlags(const KIVPARID& id) const;
    // The value of the first view of the chain, picture views skipped, with exactly id's parameter
    // bytes, written by its type byte (0, 248, 249: iVal; 251, 252: nothing; else fVal): 1, else 0.
    int GetParameterData(const KIVPARID& id, KIVVAL& value) const;
    // The views' boolean texts, when both are given.
    static void SetBoolText(CString csOn, CString csOff);
    // The views' boolean texts as they stand.
    static void GetBoolText(CString& csOn, CString& csOff);
    // The cross of an invalid view and the frame. 1.
    int DrawTracker(CDC* pDC);
    // Lets the user drag the first view of the chain that takes the press at *pPoint (client
    // coordinates of a window scrolled by *pScroll); picture views stay. Dropped views stay right of
    // and below the origin and, with the snap flag, land on the 16-unit grid. 1 when a view moved.
    int TrackView(CWnd* pWnd, UINT nFlags, CPoint* pPoint, CPoint* pScroll, CToolTipCtrl* pToolTip);

    // The next view of the chain, the value cell (in the controller's parameter list) and the kind.
    CObjView* Next() const { return m_pNext; }
    float* Cell() const { return m_pValue; }
    int Kind() const { return m_nKind; }

    // Written by the parameter view that holds the view as well (placing, marking and numbering it,
    // and dragging it in Moving.cpp).
    UINT m_nFlags = 0x102;
    BOOL m_bChanged = 1; // never cleared: a view counts as changed from its construction on
    BYTE m_byViewNo = 0;
    WORD m_nOffsetX = 0; // of m_rect's top-left from m_ptOrigin, as unsigned 16-bit values
    WORD m_nOffsetY = 0;
    CPoint m_ptOrigin; // of the parameter view

protected:
    friend struct ViewAccess; // the tests' look inside (tests/derode/ViewAccess.h)

    BOOL m_bTestMode = 0;
    BYTE m_byParId[4] = {0, 0, 0, 0};
    BYTE m_byParType = 249;
    int m_nKind = nKindNone;
    float* m_pValue;
    BOOL m_bTracking = 0;
    UINT m_nToolId = nNoTool;
    CObjView* m_pNext = nullptr;

    // The last view of the chain from this one, and the number of views from this one to it.
    CObjView* LastView(int& nViews);
    // The default tooltip text of a view: the four parameter bytes in decimal, joined by " : ".
    CString ParIdText() const;
    // The offsets of m_rect's top-left from the origin, as the low 16 bits.
    void StoreOffsets();
    // m_rect in window units, with the view ratio.
    CRect ToolRect() const;
};
