// A parameter view: the views of one controller under one mimic name at one position, with its title
// view and its tool in the shared tooltip control. The parameter views of a controller object form a
// singly linked list; each owns the next. A list can be long, so its walks are loops.
#pragma once

#include "ParmTitleView.h"

#include <DerOde.h>

#include <platform/RectTracker.h>

class CObjView;
class CToolTipCtrl;
class CWnd;

// Bits of a parameter view's m_nFlags that its layout reads.
inline constexpr int nParmViewCrossed = 0x0400;
inline constexpr int nParmViewError = 0x0800;

// m_rect (from the tracker) is the parameter view's rectangle in mimic units; bit solidLine of
// m_nStyle its frame.
class CParmViewCoordinator : public CRectTracker {
public:
    // Registers the tool (id: the incremented *pToolCount) and makes the title view; without a
    // control, or when the registration fails, the parameter view has neither.
    CParmViewCoordinator(const APPLKEY& key, CWnd* pWnd, CToolTipCtrl* pToolTip, int* pToolCount);
    // Deletes the rest of the list, the views and the title view; the owner removes the tools first.
    ~CParmViewCoordinator() override;
    CParmViewCoordinator(const CParmViewCoordinator&) = delete;
    CParmViewCoordinator& operator=(const CParmViewCoordinator&) = delete;

    // Appends a parameter view for key: the number of parameter views behind this one afterwards, or
    // -3 when one with key's identity exists.
    int CreateParmView(const APPLKEY& key, CWnd* pWnd, CToolTipCtrl* pToolTip, int* pToolCount);
    // The first parameter view from this one on with key's identity, or null.
    CParmViewCoordinator* FindParmView(const APPLKEY& key);
    // The rectangle from the views (32 by 32 without views when crossed or in error), and the tool.
    void RecalcLayout(CWnd* pWnd, CToolTipCtrl* pToolTip);
    // Deletes this parameter view's tool and its views' tools, and with bAll those of the rest of the
    // list; 0 without a control, else 1.
    int RemoveTools(CWnd* pWnd, CToolTipCtrl* pToolTip, int bAll);
    // The parameter views' boolean texts, when both are given, and the views' through the first view.
    void SetBoolText(CString csOn, CString csOff);
    // The parameter views' boolean texts as they stand.
    static void GetBoolText(CString& csOn, CString& csOff);
    // Marks this parameter view and the rest of the list, their views and title views as changed.
    void MarkForRedraw(CWnd* pWnd);

    // ---- View creation and modification (the walks start at this parameter view) ----
    // Makes the view obj describes in the first parameter view with obj's mimic name: its number, 1
    // for a title description, -1 its number does not follow, -2 no such parameter view, -4 refused,
    // -5 no view for the kind. Every parameter view on the way lays itself out again.
    int AddView(DERODEECT& obj, CWnd* pWnd, CToolTipCtrl* pToolTip, int* pToolCount, float* pCell);
    // Replaces the view with obj's number (kinds 0 and 1): 0, or -1.
    int ModifyView(DERODEECT& obj, CWnd* pWnd, CToolTipCtrl* pToolTip, float* pCell);
    // The number of the view obj asks for, 0 when no view has it, -1 without such a parameter view.
    int GetViewParameters(DERODEECT& obj);
    // Frames of the first views, or of the parameter views; an empty mimic name means all of them.
    void SetViewFrame(int bShow, CString csMimic);
    void SetParmViewFrame(int bShow, CString csMimic);
    // Switches the views of this and every following parameter view to text mode.
    void SetTextMode(int bOn, CString* pName, CString* pSysAdr);

    // ---- Drawing, size and scrolling (this parameter view and the rest of the list) ----
    // The sum of the parameter views' results: what their views' drawing returned.
    int DrawParmViews(CWnd* pWnd, CDC* pDC, CToolTipCtrl* pToolTip, const CRect& rcClip);
    // The union of the rectangles and title views' true rectangles; (0, 0, 0, 0) for none.
    CRect GetMinMimicSize(CWnd* pWnd, CToolTipCtrl* pToolTip);
    // Moves the tools of the parameter views and their views to the scrolled window position.
    void NewScrollPos(CPoint pt, CWnd* pWnd, CToolTipCtrl* pToolTip);

    // The mouse, with points in mimic units (HitTest) or client coordinates and the scroll position.
    // Selects the last parameter view of the list whose rectangle or title view holds (x, y) and
    // names it in *pKey (without the address): 1, else 0. Without the control key in nFlags the
    // others lose their selection.
    int HitTest(UINT nFlags, int x, int y, APPLKEY* pKey);
    // Drags the first parameter view that takes the press, with its views and title view: 1 when it
    // moved; 0 when none took it, or for a click, which sets *pPoint to (-1, -1).
    int MoveParmView(CWnd* pWnd, UINT nFlags, CPoint* pPoint, int nScrollX, int nScrollY,
                     CToolTipCtrl* pToolTip, CDC* pDC);
    // Drags the first single view of the list that takes the press: 1 when one moved.
    int MoveViews(CWnd* pWnd, UINT nFlags, CPoint* pPoint, CPoint* pScroll, CToolTipCtrl* pToolTip, CDC* pDC);
    // One test step of every parameter view of the list (with nTest, of about one in five): the area
    // to repaint.
    CRect TestSequences(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nTest);
    // This parameter view alone: the ratios, its views' tools, its layout. 1.
    int SetLogicRatio(const float& fRatioX, const float& fRatioY, CWnd* pWnd, CToolTipCtrl* pToolTip);

    // ---- Parameter coordinates, flags and live values ----
    // Parameter-view flags for this parameter view alone.
    void SetParmCoordFlags(const UINT& nFlags);
    // Parameter flags for the views and title views of this and every following parameter view.
    void SetParmFlags(const KIVPARID& id, const UINT& nFlags);
    // What waits for repainting in this and every following parameter view; (0, 0, 0, 0) for nothing.
    CRect GetInvalidRect() const;

    // Name, mimic name and position equal key's (exact, case-sensitive).
    bool HasIdentity(const APPLKEY& key) const;

    int m_nFlags = 0x102;
    int m_bChanged = 1;
    CParmViewCoordinator* m_pNext = nullptr;
    int m_bHasPicture = 0;
    WORD m_nPosY;
    WORD m_nPosX;
    CParmTitleView* m_pTitleView = nullptr;
    int m_bMoving = 0;
    int m_nToolId = -1;
    CString m_csName;
    CString m_csMimic;
    CObjView* m_pFirstView = nullptr;

private:
    // AddView on the parameter view that takes the view.
    int TakeView(DERODEECT& obj, CWnd* pWnd, float* pCell);
};
