// The text view: descriptions taken and read back, value texts, the value column of a chain, sizes,
// test steps, tools and what lands in a window's pixels.
#include "TextViewSupport.h"
#include "ViewAccess.h"
#include "ViewWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr float fNaN = std::numeric_limits<float>::quiet_NaN();

std::string Str(const CString& cs) {
    return std::string(cs, static_cast<std::size_t>(cs.GetLength()));
}

// A view that has taken obj, with its own value cell, no longer waiting for a value.
struct Cell {
    explicit Cell(const DERODEECT& obj, int x = 0, int y = 0) : view(x, y, &fValue) {
        DERODEECT copy = obj;
        EXPECT_EQ(view.SetViewData(copy), 1);
        view.m_nFlags &= ~nViewWaiting;
    }
    float fValue = 0.0f;
    CTextView view;
};

// The views' boolean texts are module-wide: a test that changes them puts back what it found.
class BoolTextGuard {
public:
    BoolTextGuard() { CObjView::GetBoolText(m_csOn, m_csOff); }
    ~BoolTextGuard() { CObjView::SetBoolText(m_csOn, m_csOff); }
    BoolTextGuard(const BoolTextGuard&) = delete;
    BoolTextGuard& operator=(const BoolTextGuard&) = delete;

private:
    CString m_csOn;
    CString m_csOff;
};

TEST(TextView, ConstructionGivesKindOneAndSetsTheBooleanTextsBack) {
    BoolTextGuard guard;
    CObjView::SetBoolText("ja", "nein");
    float fCell = 7.0f;
    CTextView view(3, 4, &fCell);
    EXPECT_EQ(view.Kind(), 1);
    EXPECT_EQ(fCell, -1e8f);
    EXPECT_EQ(Str(ViewAccess::csFontName(view)), "MS Sans Serif");
    EXPECT_EQ(ViewAccess::nFontSize(view), 80);
    EXPECT_EQ(ViewAccess::nTestStep(view), 1);
    CString csOn, csOff;
    CObjView::GetBoolText(csOn, csOff);
    EXPECT_EQ(Str(csOn), "On");
    EXPECT_EQ(Str(csOff), "Off");

    Cell boolean(TextDescription(1, "", "", 248));
    boolean.fValue = 1.0f;
    EXPECT_EQ(Str(boolean.view.FormatValue()), "On");
    CObjView::SetBoolText("ein", "aus");
    EXPECT_EQ(Str(boolean.view.FormatValue()), "ein");
    boolean.fValue = 0.0f;
    EXPECT_EQ(Str(boolean.view.FormatValue()), "aus");
}

TEST(TextView, LeadAndTrailGetOneBlankTowardsTheValue) {
    struct Case {
        const char* szLead;
        const char* szTrail;
        const char* szLine; // for the value 4.25 with one decimal
    };
    const Case aCases[] = {
        {"Temp", "C", "Temp 4.2 C"},
        {"Temp ", " C", "Temp 4.2 C"},
        {"", "", "4.2 "},
        {"Temp  ", "  C", "Temp  4.2  C"},
        {"", "C", "4.2 C"},
        {"Temp", "", "Temp 4.2 "},
        {" x", "y ", " x 4.2 y "},
    };
    for (const Case& c : aCases) {
        Cell cell(TextDescription(1, c.szLead, c.szTrail));
        cell.fValue = 4.25f;
        EXPECT_EQ(
            Str(ViewAccess::csLead(cell.view) + cell.view.FormatValue() + ViewAccess::csTrail(cell.view)),
            c.szLine)
            << '"' << c.szLead << "\" \"" << c.szTrail << '"';
        EXPECT_EQ(ViewAccess::bLeadDesc(cell.view), 0);
        EXPECT_EQ(ViewAccess::bTrailDesc(cell.view), 0);
    }
}

TEST(TextView, TextFieldsWithoutNulAreReadUpToTheirSizeAndWrittenBackCut) {
    DERODEECT obj = TextDescription(2, "", "");
    std::memset(obj.szLeadText, 'L', sizeof obj.szLeadText);
    std::memset(obj.szTrailText, 'T', sizeof obj.szTrailText);
    std::memset(obj.szFontName, 'F', sizeof obj.szFontName);
    obj.nFontSize = 0x41414141; // out of range, and letters if the face name ran on
    Cell cell(obj);
    EXPECT_EQ(Str(ViewAccess::csLead(cell.view)), std::string(33, 'L') + " ");
    EXPECT_EQ(Str(ViewAccess::csTrail(cell.view)), " " + std::string(33, 'T'));
    EXPECT_EQ(Str(ViewAccess::csFontName(cell.view)), std::string(33, 'F'));
    EXPECT_EQ(ViewAccess::nFontSize(cell.view), 80);

    DERODEECT back;
    InitDerOde(back);
    back.byViewNo = 2;
    EXPECT_EQ(cell.view.GetViewData(back), 2);
    EXPECT_EQ(std::string(back.szLeadText), std::string(32, 'L'));
    EXPECT_EQ(std::string(back.szTrailText), " " + std::string(31, 'T'));
    EXPECT_EQ(std::string(back.szFontName), std::string(32, 'F'));
}

TEST(TextView, RefusesWhatIsNotATextDescription) {
    struct Case {
        const char* szWhat;
        BYTE byKind;
        WORD wVersion;
        BYTE byParId4;
        BYTE byParType;
    };
    const Case aCases[] = {
        {"symbol kind", 0, 1, 0, 250},         {"title kind", 2, 1, 0, 250},
        {"picture kind", 3, 1, 0, 250},        {"version 3", 1, 3, 0, 250},
        {"index with type 247", 1, 1, 7, 247}, {"index with type 254", 1, 1, 7, 254},
    };
    for (const Case& c : aCases) {
        DERODEECT obj = TextDescription(1, "Lead", "Trail", c.byParType);
        obj.byKind = c.byKind;
        obj.wVersion = c.wVersion;
        obj.byParId4 = c.byParId4;
        float fCell = 0.0f;
        CTextView view(0, 0, &fCell);
        EXPECT_EQ(view.SetViewData(obj), 0) << c.szWhat;
        EXPECT_TRUE(ViewAccess::csLead(view).IsEmpty()) << c.szWhat;
    }
    DERODEECT indexed = TextDescription(1, "Lead", "", 250);
    indexed.byParId4 = 7;
    float fCell = 0.0f;
    CTextView view(0, 0, &fCell);
    EXPECT_EQ(view.SetViewData(indexed), 1);
}

TEST(TextView, FontFallsBackToItsDefaults) {
    struct Case {
        const char* szFace;
        int nSize;
        const char* szFaceTaken;
        int nSizeTaken;
    };
    const Case aCases[] = {
        {"", 0, "MS Sans Serif", 80}, {"Arial", 1001, "Arial", 80},       {"Arial", -5, "Arial", 80},
        {"Courier", 1, "Courier", 1}, {"Courier", 1000, "Courier", 1000}, {"", 120, "MS Sans Serif", 120},
    };
    for (const Case& c : aCases) {
        DERODEECT obj = TextDescription(1, "", "");
        SetField(obj.szFontName, c.szFace);
        obj.nFontSize = c.nSize;
        obj.crText = RGB(1, 2, 3);
        Cell cell(obj);
        EXPECT_EQ(Str(ViewAccess::csFontName(cell.view)), c.szFaceTaken) << c.szFace << " " << c.nSize;
        EXPECT_EQ(ViewAccess::nFontSize(cell.view), c.nSizeTaken) << c.szFace << " " << c.nSize;
        EXPECT_EQ(ViewAccess::crText(cell.view), RGB(1, 2, 3));
    }
}

TEST(TextView, FormatsTheValueByItsTypeByte) {
    struct Case {
        BYTE byType;
        float fValue;
        UINT nFlags;
        const char* szText;
    };
    const Case aCases[] = {
        {250, 4.25f, 0, "4.2"},
        {253, 2.3f, 0, "2.3"},
        {251, 4.25f, 0, "4.25000"},
        {0, 4.25f, 0, "4"},
        {0, -4.9f, 0, "-4"},
        {249, 7.99f, 0, "7"},
        {252, -0.5f, 0, "0"},
        {0, 99999992.0f, 0, "99999992"}, // the largest float below 1e8
        {0, -99999992.0f, 0, "-99999992"},
        {248, 1.0f, 0, "On"},
        {248, 1.9f, 0, "On"},
        {248, 0.0f, 0, "Off"},
        {248, 2.0f, 0, "Off"},
        {248, -1.0f, 0, "Off"},
        {1, 5.0f, 0, ""},
        {247, 5.0f, 0, ""},
        {254, 5.0f, 0, ""},
        {255, 5.0f, 0, ""},
        // Missing, out of range and flagged values, whatever the type.
        {250, 1e8f, 0, "****"},
        {0, 3e9f, 0, "****"},
        {250, -1e8f, 0, "****"},
        {250, -1e9f, 0, "****"},
        {250, fNaN, 0, "****"},
        {248, fNaN, 0, "****"},
        {250, std::numeric_limits<float>::infinity(), 0, "****"},
        {250, 5.0f, 0x0008, "****"},
        {1, 5.0f, 0x0200, "****"},
        {250, 5.0f, 0x0100, "5.0"},
    };
    for (const Case& c : aCases) {
        Cell cell(TextDescription(1, "", "", c.byType));
        cell.fValue = c.fValue;
        cell.view.m_nFlags |= c.nFlags;
        EXPECT_EQ(Str(cell.view.FormatValue()), c.szText)
            << int(c.byType) << " " << c.fValue << " " << c.nFlags;
    }
}

TEST(TextView, WithoutACellTheValueCountsAsMissing) {
    CTextView view(0, 0, nullptr);
    DERODEECT obj = TextDescription(1, "", "");
    ASSERT_EQ(view.SetViewData(obj), 1);
    EXPECT_EQ(Str(view.FormatValue()), "****");
}

TEST(TextView, NumericTestValueRampsToPlusAndMinusOneHundred) {
    for (const BYTE byType : {0, 249, 250, 251, 252, 253}) {
        Cell cell(TextDescription(1, "", "", byType));
        cell.fValue = -1e8f;
        std::vector<float> afSeen;
        for (int i = 0; i < 402; ++i) {
            cell.view.NextTestState(nullptr, nullptr);
            afSeen.push_back(ViewAccess::fTestValue(cell.view));
        }
        EXPECT_EQ(afSeen[0], 1.0f) << int(byType);
        EXPECT_EQ(afSeen[99], 100.0f) << int(byType);
        EXPECT_EQ(afSeen[100], 99.0f) << int(byType);
        EXPECT_EQ(afSeen[299], -100.0f) << int(byType);
        EXPECT_EQ(afSeen[300], -99.0f) << int(byType);
        EXPECT_EQ(afSeen[401], 2.0f) << int(byType);
        EXPECT_EQ(*std::max_element(afSeen.begin(), afSeen.end()), 100.0f);
        EXPECT_EQ(*std::min_element(afSeen.begin(), afSeen.end()), -100.0f);
    }
}

TEST(TextView, BooleanTestValueTogglesAndOtherTypesStay) {
    Cell boolean(TextDescription(1, "", "", 248));
    std::vector<std::string> asShown;
    for (int i = 0; i < 3; ++i) {
        boolean.view.NextTestState(nullptr, nullptr);
        asShown.push_back(Str(boolean.view.FormatValue()));
    }
    EXPECT_EQ(asShown, (std::vector<std::string>{"On", "Off", "On"}));

    Cell other(TextDescription(1, "", "", 247));
    other.view.NextTestState(nullptr, nullptr);
    other.view.NextTestState(nullptr, nullptr);
    EXPECT_EQ(ViewAccess::fTestValue(other.view), 0.0f);
}

TEST(TextView, TestStepShowsTheTestValueInsteadOfTheCell) {
    Cell cell(TextDescription(1, "", "", 0), 10, 20);
    cell.view.m_nFlags |= nViewWaiting;
    cell.fValue = -1e8f;
    const CRect rc = cell.view.NextTestState(nullptr, nullptr);
    EXPECT_EQ(rc, cell.view.m_rect);
    EXPECT_EQ(ViewAccess::bTestMode(cell.view), 1);
    EXPECT_EQ(cell.fValue, 0.0f);
    EXPECT_EQ(cell.view.m_nFlags & nViewWaiting, 0u);
    cell.fValue = 55.0f; // a live value does not show while testing
    EXPECT_EQ(Str(cell.view.FormatValue()), "1");
}

// Three leads whose measured widths are small, largest, middle along the chain: every view must
// take the largest, which neither the first nor the last view measured.
TEST(TextView, LayoutPutsEveryValueColumnBehindTheLongestLeadOfTheChain) {
    ViewWindow window;
    struct Lead {
        const char* szLead;
        const char* szTrail;
        int nSize;
    };
    const Lead aLeads[] = {{"Tmp", "C", 80}, {"Evaporator temp.", "bar", 80}, {"Suction", "%", 140}};
    auto pFirst = std::make_unique<CTextView>(0, 0, nullptr);
    CTextView* apViews[3] = {pFirst.get(), new CTextView(0, 0, nullptr), new CTextView(0, 0, nullptr)};
    CSize aszLead[3];
    CSize szLeadMax, szTrailMax;
    for (int i = 0; i < 3; ++i) {
        DERODEECT obj = TextDescription(static_cast<BYTE>(i + 1), aLeads[i].szLead, aLeads[i].szTrail);
        obj.nFontSize = aLeads[i].nSize;
        ASSERT_EQ(apViews[i]->SetViewData(obj), 1);
        if (i > 0) {
            EXPECT_EQ(pFirst->AppendView(apViews[i]), i + 1);
        }
        aszLead[i] = Measure(window.dc(), "MS Sans Serif", aLeads[i].nSize, ViewAccess::csLead(*apViews[i]));
        const CSize szTrail =
            Measure(window.dc(), "MS Sans Serif", aLeads[i].nSize, ViewAccess::csTrail(*apViews[i]));
        szLeadMax = CSize(std::max(szLeadMax.cx, aszLead[i].cx), std::max(szLeadMax.cy, aszLead[i].cy));
        szTrailMax = CSize(std::max(szTrailMax.cx, szTrail.cx), std::max(szTrailMax.cy, szTrail.cy));
    }
    ASSERT_LT(aszLead[0].cx, aszLead[2].cx);
    ASSERT_LT(aszLead[2].cx, aszLead[1].cx);

    CSize szLead, szTrail;
    pFirst->LayoutChain(window.dc(), &szLead, &szTrail);
    EXPECT_EQ(szLead, szLeadMax);
    EXPECT_EQ(szTrail, szTrailMax);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ViewAccess::sizeLead(*apViews[i]), aszLead[i]) << i;
        EXPECT_EQ(ViewAccess::sizeMaxLead(*apViews[i]), CSize(szLeadMax.cx + 5, szLeadMax.cy)) << i;
        EXPECT_EQ(ViewAccess::sizeMaxTrail(*apViews[i]), szTrailMax) << i;
    }
}

TEST(TextView, SizeIsTheExtentOfTheWholeLine) {
    ViewWindow window;
    struct Case {
        float fValue;
        int nSize;
        const char* szValue;
    };
    const Case aCases[] = {
        {12.5f, 80, "12.5"}, {12.5f, 200, "12.5"}, {-1e8f, 80, "****"}, {1e8f, 120, "****"}};
    for (const Case& c : aCases) {
        DERODEECT obj = TextDescription(2, "Level", "m");
        obj.nPosX = 5;
        obj.nPosY = 6;
        obj.nFontSize = c.nSize;
        Cell cell(obj, 30, 40);
        cell.fValue = c.fValue;
        cell.view.RecalcSize(window.wnd());
        const CSize szLine =
            Measure(window.dc(), "MS Sans Serif", c.nSize, CString("Level ") + c.szValue + " m");
        EXPECT_EQ(cell.view.m_rect, CRect(CPoint(35, 46), szLine)) << c.fValue << " " << c.nSize;
    }
}

TEST(TextView, ReadsItsDescriptionBackOrAsksTheNextView) {
    DERODEECT first = TextDescription(1, "One", "kg", 251);
    SetField(first.szFontName, "Courier");
    first.nFontSize = 100;
    first.crText = RGB(10, 20, 30);
    DERODEECT second = TextDescription(2, "Two ", " l", 0);
    second.nPosX = 7;
    second.nPosY = 8;
    auto pFirst = std::make_unique<CTextView>(0, 0, nullptr);
    ASSERT_EQ(pFirst->SetViewData(first), 1);
    auto* pSecond = new CTextView(0, 0, nullptr);
    ASSERT_EQ(pSecond->SetViewData(second), 1);
    ASSERT_EQ(pFirst->AppendView(pSecond), 2);

    DERODEECT back;
    InitDerOde(back);
    back.byViewNo = 1;
    EXPECT_EQ(pFirst->GetViewData(back), 1);
    EXPECT_EQ(std::string(back.szLeadText), "One ");
    EXPECT_EQ(std::string(back.szTrailText), " kg");
    EXPECT_EQ(std::string(back.szFontName), "Courier");
    EXPECT_EQ(static_cast<long>(back.nFontSize), 100);
    EXPECT_EQ(static_cast<long>(back.crText), static_cast<long>(RGB(10, 20, 30)));
    EXPECT_EQ(back.byKind, 1);
    EXPECT_EQ(back.byParType, 251);

    InitDerOde(back);
    back.byViewNo = 2;
    EXPECT_EQ(pFirst->GetViewData(back), 2);
    EXPECT_EQ(std::string(back.szLeadText), "Two ");
    EXPECT_EQ(std::string(back.szTrailText), " l");
    EXPECT_EQ(std::string(back.szFontName), "MS Sans Serif");
    EXPECT_EQ(static_cast<long>(back.nPosX), 7);
    EXPECT_EQ(static_cast<long>(back.nPosY), 8);

    InitDerOde(back);
    back.byViewNo = 3;
    const DERODEECT untouched = back;
    EXPECT_EQ(pFirst->GetViewData(back), 0);
    EXPECT_EQ(std::memcmp(&back, &untouched, sizeof back), 0);
}

TEST(TextView, ToolTextDefaultsToTheParameterBytes) {
    ViewWindow window;
    Cell plain(TextDescription(1, "Lead", "", 250), 20, 30);
    plain.fValue = 3.0f;
    EXPECT_EQ(plain.view.AddToolTip(window.wnd(), window.tip(), 7, nullptr), 1);
    EXPECT_EQ(Str(window.ToolText(7)), "1 : 2 : 3 : 0");
    EXPECT_EQ(window.ToolRect(7), plain.view.m_rect);
    EXPECT_GT(plain.view.m_rect.Width(), 1); // sized before registering

    Cell named(TextDescription(1, "Lead", "", 250), 20, 60);
    CString csText = "Suction pressure";
    EXPECT_EQ(named.view.AddToolTip(window.wnd(), window.tip(), 8, &csText), 2);
    EXPECT_EQ(Str(window.ToolText(8)), "Suction pressure");
}

// ---- Drawing ----

// The view's line drawn on a window equals the layer's own text output of that line at the view's
// top-left corner: the same pixels in the same colour at the same place, and nothing else.
TEST(TextViewDrawing, DrawsItsLineAtItsPlaceInItsColour) {
    struct Case {
        float fValue;
        BYTE byType;
        COLORREF crText;
        int nSize;
        const char* szLine;
    };
    const Case aCases[] = {
        {12.5f, 250, RGB(255, 0, 0), 120, "Level 12.5 m"},
        {1e8f, 250, RGB(0, 0, 255), 100, "Level **** m"},
        {fNaN, 0, RGB(0, 128, 0), 100, "Level **** m"},
        {1.0f, 248, RGB(0, 0, 0), 160, "Level On m"},
    };
    for (const Case& c : aCases) {
        ViewWindow window;
        ViewWindow reference;
        DERODEECT obj = TextDescription(2, "Level", "m", c.byType);
        obj.nPosX = 12;
        obj.nPosY = 9;
        obj.crText = c.crText;
        obj.nFontSize = c.nSize;
        Cell cell(obj, 20, 30);
        cell.fValue = c.fValue;
        cell.view.RecalcSize(window.wnd());
        EXPECT_EQ(cell.view.DrawView(window.dc()), 1);

        WriteLike(reference.dc(), cell.view, CPoint(32, 39), c.szLine);
        int nDifferent = 0;
        int nFullColour = 0;
        for (int y = 0; y < ViewWindow::nHeight; ++y)
            for (int x = 0; x < ViewWindow::nWidth; ++x) {
                nDifferent += window.At(x, y) != reference.At(x, y);
                nFullColour += window.At(x, y) == c.crText;
            }
        EXPECT_EQ(nDifferent, 0) << c.szLine;
        EXPECT_GT(nFullColour, 0) << c.szLine;
        const CRect rcWindow(0, 0, ViewWindow::nWidth, ViewWindow::nHeight);
        EXPECT_EQ(window.Inked(rcWindow), window.Inked(cell.view.m_rect)) << c.szLine;
        EXPECT_GT(window.Inked(cell.view.m_rect), 0) << c.szLine;
    }
}

TEST(TextViewDrawing, DrawsNothingWithoutAValueOrWhileWaitingOrDragged) {
    struct Case {
        const char* szWhat;
        float fValue;
        UINT nFlags;
        BOOL bTracking;
        BOOL bChanged;
    };
    const Case aCases[] = {
        {"no value yet", -1e8f, 0, 0, 1},
        {"waiting", 12.0f, nViewWaiting, 0, 1},
        {"dragged", 12.0f, 0, 1, 1},
        {"not changed", 12.0f, 0, 0, 0},
    };
    for (const Case& c : aCases) {
        ViewWindow window;
        Cell cell(TextDescription(1, "Level", "m"), 20, 30);
        cell.fValue = c.fValue;
        cell.view.RecalcSize(window.wnd());
        cell.view.m_nFlags |= c.nFlags;
        ViewAccess::bTracking(cell.view) = c.bTracking;
        cell.view.m_bChanged = c.bChanged;
        EXPECT_EQ(cell.view.DrawView(window.dc()), 1) << c.szWhat;
        EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0) << c.szWhat;
    }
    Cell cell(TextDescription(1, "Level", "m"));
    cell.fValue = 3.0f;
    EXPECT_EQ(cell.view.DrawView(nullptr), 1);
    CTextView noCell(0, 0, nullptr);
    ViewWindow window;
    EXPECT_EQ(noCell.DrawView(window.dc()), 1);
    EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
}

TEST(TextViewDrawing, DrawsTheWholeChain) {
    ViewWindow window;
    ViewWindow reference;
    float fFirst = 0.0f;
    float fSecond = 0.0f;
    auto pFirst = std::make_unique<CTextView>(10, 10, &fFirst);
    DERODEECT first = TextDescription(1, "A", "");
    ASSERT_EQ(pFirst->SetViewData(first), 1);
    auto* pSecond = new CTextView(10, 10, &fSecond);
    DERODEECT second = TextDescription(2, "B", "", 0);
    second.nPosY = 40;
    second.crText = RGB(0, 0, 255);
    ASSERT_EQ(pSecond->SetViewData(second), 1);
    ASSERT_EQ(pFirst->AppendView(pSecond), 2);
    for (CObjView* p = pFirst.get(); p; p = p->Next())
        p->m_nFlags &= ~nViewWaiting;
    fFirst = 1.5f;
    fSecond = 7.0f;
    pFirst->RecalcSize(window.wnd());
    EXPECT_EQ(pFirst->DrawView(window.dc()), 1);

    WriteLike(reference.dc(), *pFirst, CPoint(10, 10), "A 1.5 ");
    WriteLike(reference.dc(), *pSecond, CPoint(10, 50), "B 7 ");
    for (int y = 0; y < ViewWindow::nHeight; ++y) {
        for (int x = 0; x < ViewWindow::nWidth; ++x) {
            ASSERT_EQ(window.At(x, y), reference.At(x, y)) << x << "," << y;
        }
    }
}

} // namespace
