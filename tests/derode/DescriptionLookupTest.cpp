// Parameter descriptions and controller type names read from a plant database, and the text views
// that show them: description leads and trails, text mode, and the value column behind descriptions.
#include "TextViewSupport.h"
#include "ViewWindow.h"

#include "../ri32/Scratch.h"
#include "ViewAccess.h"

#include <DerOde.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Str(const CString& cs) {
    return std::string(cs, static_cast<std::size_t>(cs.GetLength()));
}

class Descriptions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pDir = new ri32test::ScratchDir;
        s_pPath = new std::filesystem::path(s_pDir->file("plant.sqlite"));
        ri32test::BuildDatabase(*s_pDir, *s_pPath,
                                {{"KIVDES", "type_name,par1,par2,par3,par4,description,alt_description\n"
                                            "CaseCtl-2,1,1,0,0,Air temperature,Air\n"
                                            "CaseCtl-2,1,2,0,0,Evaporator temperature,\n"
                                            "CaseCtl-2,2,1,0,0,Defrost,Defr.\n"
                                            "CaseCtl-2,1,1,0,3,Air temperature 3,Air 3\n"
                                            "Ab,1,1,0,0,Short type,Sh.\n"
                                            "PackCtl-4,1,1,0,0,Suction pressure,Suct.\n"
                                            "PackCtl-4,255,254,253,252,Alarm,Al.\n"},
                                 {"NETCNF", "address,type_name\n"
                                            "001:001,CaseCtl-2\n"
                                            "001:006,PackCtl-4\n"}});
    }
    static void TearDownTestSuite() {
        delete s_pPath;
        delete s_pDir;
    }

    static DERODEECT Parameter(const char* szName, BYTE by1, BYTE by2, BYTE by3 = 0, BYTE by4 = 0) {
        DERODEECT obj = TextDescription(1, szUseDescription, "", by4 ? 250 : 0);
        SetField(obj.szName, szName);
        obj.byParId1 = by1;
        obj.byParId2 = by2;
        obj.byParId3 = by3;
        obj.byParId4 = by4;
        return obj;
    }

    static ri32test::ScratchDir* s_pDir;
    static std::filesystem::path* s_pPath;
    ri32test::EnvSetting m_setting{"RI32_DATABASE", s_pPath->string()};
};

ri32test::ScratchDir* Descriptions::s_pDir = nullptr;
std::filesystem::path* Descriptions::s_pPath = nullptr;

TEST_F(Descriptions, FetchesTheDescriptionOrTheAlternative) {
    struct Case {
        const char* szName;
        BYTE by1, by2, by3, by4;
        int bAlternative;
        const char* szText;
    };
    const Case aCases[] = {
        {"CaseCtl-2", 1, 1, 0, 0, 0, "Air temperature"},
        {"CaseCtl-2", 1, 1, 0, 0, 1, "Air"},
        {"CaseCtl-2", 1, 2, 0, 0, 1, "Evaporator temperature"}, // empty alternative
        {"CaseCtl-2", 1, 1, 0, 3, 0, "Air temperature 3"},
        {"CaseCtl-2", 1, 1, 0, 3, 1, "Air 3"},
        {"CaseCtl-2", 9, 9, 0, 0, 0, ""},
        {"CaseCtl-2", 9, 9, 0, 0, 1, ""},
        {"Ab", 1, 1, 0, 0, 0, "Short type"},
        {"PackCtl-4", 255, 254, 253, 252, 0, "Alarm"},
        {"PackCtl-4", 255, 254, 253, 0, 0, ""},
        {"casectl-2", 1, 1, 0, 0, 0, ""}, // names compare exactly
        {"", 1, 1, 0, 0, 0, ""},
    };
    float fCell = 0.0f;
    CTextView view(0, 0, &fCell);
    for (const Case& c : aCases) {
        DERODEECT obj = Parameter(c.szName, c.by1, c.by2, c.by3, c.by4);
        CString csText = "left over";
        view.FetchDescription(&obj, csText, c.bAlternative);
        EXPECT_EQ(Str(csText), c.szText)
            << c.szName << " " << int(c.by1) << "," << int(c.by2) << "," << int(c.by4);
    }
}

TEST_F(Descriptions, TypeNameIsReadWithinItsField) {
    float fCell = 0.0f;
    CTextView view(0, 0, &fCell);
    CString csText;

    // Bytes after the name's NUL are not part of the name.
    DERODEECT obj = Parameter("Ab", 1, 1);
    std::memcpy(obj.szName + 3, "garbage", 7);
    view.FetchDescription(&obj, csText, 0);
    EXPECT_EQ(Str(csText), "Short type");

    // A name filling all 14 bytes, followed by the mimic name: fourteen characters, matching nothing,
    // in particular not the name it begins with.
    obj = Parameter("", 1, 1);
    std::memcpy(obj.szName, "CaseCtl-2CaseC", 14);
    SetField(obj.szMimic, "Mimic");
    view.FetchDescription(&obj, csText, 0);
    EXPECT_EQ(Str(csText), "");
}

TEST_F(Descriptions, TypeNameComesFromTheNetworkConfiguration) {
    struct Case {
        const char* szSysAdr;
        const char* szTypeName;
    };
    const Case aCases[] = {
        {"001:006", "PackCtl-4"}, {"001:001", "CaseCtl-2"}, {"001:009", "Own-1"}, {"", "Own-1"},
        {"001:0066", "Own-1"},    {"001:00", "Own-1"},
    };
    CTextView view(0, 0, nullptr);
    for (const Case& c : aCases)
        EXPECT_EQ(Str(view.LookupTypeName(c.szSysAdr, "Own-1")), c.szTypeName) << c.szSysAdr;
}

TEST_F(Descriptions, WithoutDatabaseNothingIsFound) {
    ri32test::EnvSetting missing("RI32_DATABASE", s_pDir->file("missing.sqlite").string());
    CTextView view(0, 0, nullptr);
    DERODEECT obj = Parameter("CaseCtl-2", 1, 1);
    CString csText = "left over";
    view.FetchDescription(&obj, csText, 0);
    EXPECT_TRUE(csText.IsEmpty());
    EXPECT_EQ(Str(view.LookupTypeName("001:006", "Own-1")), "Own-1");
}

TEST_F(Descriptions, TableIsTheOneTheModuleVariableNames) {
    const CString csKept = g_dbZizDes;
    CTextView view(0, 0, nullptr);
    DERODEECT obj = Parameter("CaseCtl-2", 1, 1);
    CString csText;
    g_dbZizDes = "NETCNF";
    view.FetchDescription(&obj, csText, 0);
    EXPECT_TRUE(csText.IsEmpty());
    g_dbZizDes = csKept;
    view.FetchDescription(&obj, csText, 0);
    EXPECT_EQ(Str(csText), "Air temperature");

    // The network configuration is always read under its fixed name.
    const CString csNetCnf = g_dbNetCnf;
    g_dbNetCnf = "KIVDES";
    EXPECT_EQ(Str(view.LookupTypeName("001:006", "Own-1")), "PackCtl-4");
    g_dbNetCnf = csNetCnf;
}

TEST_F(Descriptions, MarkedLeadAndTrailShowTheDescription) {
    float fCell = 0.0f;
    CTextView view(0, 0, &fCell);
    DERODEECT obj = Parameter("CaseCtl-2", 2, 1);
    SetField(obj.szTrailText, szUseDescription);
    ASSERT_EQ(view.SetViewData(obj), 1);
    EXPECT_EQ(ViewAccess::bLeadDesc(view), 1);
    EXPECT_EQ(ViewAccess::bTrailDesc(view), 1);
    EXPECT_EQ(Str(ViewAccess::csLead(view)), "Defrost"); // no blank added to a description
    EXPECT_EQ(Str(ViewAccess::csTrail(view)), " Defrost");

    DERODEECT back;
    InitDerOde(back);
    back.byViewNo = 1;
    EXPECT_EQ(view.GetViewData(back), 1);
    EXPECT_EQ(std::string(back.szLeadText), szUseDescription);
    EXPECT_EQ(std::string(back.szTrailText), szUseDescription);
}

TEST_F(Descriptions, MissingDescriptionLeavesTheValueWithoutLead) {
    float fCell = 0.0f;
    CTextView view(0, 0, &fCell);
    DERODEECT obj = Parameter("CaseCtl-2", 9, 9);
    SetField(obj.szTrailText, szUseDescription);
    ASSERT_EQ(view.SetViewData(obj), 1);
    fCell = 42.0f;
    EXPECT_EQ(Str(ViewAccess::csLead(view) + view.FormatValue() + ViewAccess::csTrail(view)), "42 ");
}

TEST_F(Descriptions, TextModeRefetchesPreferringTheAlternative) {
    struct Case {
        const char* szWhat;
        BYTE by1, by2;
        int bOn;
        const char* szSysAdr;
        const char* szLead;
    };
    const Case aCases[] = {
        {"type from the network configuration", 1, 1, 1, "001:006", "Suct."},
        {"own type without configuration", 1, 1, 1, "002:002", "Air"},
        {"empty alternative", 1, 2, 1, "002:002", "Evaporator temperature"},
        {"nothing found keeps the text", 2, 1, 1, "001:006", "Defrost"},
        {"off changes nothing", 1, 1, 0, "001:006", "Air temperature"},
    };
    for (const Case& c : aCases) {
        CTextView view(0, 0, nullptr);
        DERODEECT obj = Parameter("CaseCtl-2", c.by1, c.by2);
        SetField(obj.szTrailText, szUseDescription);
        ASSERT_EQ(view.SetViewData(obj), 1);
        CString csName = "CaseCtl-2";
        CString csSysAdr = c.szSysAdr;
        view.SetTextMode(c.bOn, &csName, &csSysAdr);
        EXPECT_EQ(Str(ViewAccess::csLead(view)), c.szLead) << c.szWhat;
        EXPECT_EQ(Str(ViewAccess::csTrail(view)), " " + std::string(c.szLead)) << c.szWhat;
    }
}

TEST_F(Descriptions, TextModeLeavesFixedTextsAndReachesTheWholeChain) {
    auto pFirst = std::make_unique<CTextView>(0, 0, nullptr);
    DERODEECT fixed = TextDescription(1, "Fixed", "unit");
    SetField(fixed.szName, "CaseCtl-2");
    fixed.byParId1 = 1;
    fixed.byParId2 = 1;
    fixed.byParId3 = 0;
    ASSERT_EQ(pFirst->SetViewData(fixed), 1);
    auto* pSecond = new CTextView(0, 0, nullptr);
    DERODEECT described = Parameter("CaseCtl-2", 1, 1);
    described.byViewNo = 2;
    ASSERT_EQ(pSecond->SetViewData(described), 1);
    ASSERT_EQ(pFirst->AppendView(pSecond), 2);

    CString csName = "CaseCtl-2";
    CString csSysAdr = "001:006";
    pFirst->SetTextMode(1, &csName, &csSysAdr);
    EXPECT_EQ(Str(ViewAccess::csLead(*pFirst)), "Fixed ");
    EXPECT_EQ(Str(ViewAccess::csTrail(*pFirst)), " unit");
    EXPECT_EQ(Str(ViewAccess::csLead(*pSecond)), "Suct.");
}

// Three description leads of different widths: every value sits at the same column, the longest
// lead plus 5, drawn apart from its lead; each rectangle reaches to the end of its own value.
TEST_F(Descriptions, ValuesBehindDescriptionsShareOneColumn) {
    ViewWindow window;
    ViewWindow reference;
    const struct {
        BYTE by1, by2;
        const char* szLead;
    } aParameters[] = {{2, 1, "Defrost"}, {1, 2, "Evaporator temperature"}, {1, 1, "Air temperature"}};
    float afCells[3] = {};
    auto pFirst = std::make_unique<CTextView>(10, 20, &afCells[0]);
    CTextView* apViews[3] = {pFirst.get(), new CTextView(10, 20, &afCells[1]),
                             new CTextView(10, 20, &afCells[2])};
    int anLeadWidth[3] = {};
    int nMaxLead = 0;
    for (int i = 0; i < 3; ++i) {
        DERODEECT obj = Parameter("CaseCtl-2", aParameters[i].by1, aParameters[i].by2);
        obj.byViewNo = static_cast<BYTE>(i + 1);
        obj.nPosY = static_cast<WORD>(i * 30);
        SetField(obj.szTrailText, "C");
        obj.crText = RGB(0, 0, 160);
        ASSERT_EQ(apViews[i]->SetViewData(obj), 1);
        ASSERT_EQ(Str(ViewAccess::csLead(*apViews[i])), aParameters[i].szLead);
        apViews[i]->m_nFlags &= ~nViewWaiting;
        afCells[i] = static_cast<float>(i) + 0.5f;
        if (i > 0) {
            EXPECT_EQ(pFirst->AppendView(apViews[i]), i + 1);
        }
        anLeadWidth[i] = Measure(window.dc(), "MS Sans Serif", 80, aParameters[i].szLead).cx;
        nMaxLead = std::max(nMaxLead, anLeadWidth[i]);
    }
    CSize szLead, szTrail;
    pFirst->LayoutChain(window.dc(), &szLead, &szTrail);
    pFirst->RecalcSize(window.wnd());
    EXPECT_EQ(pFirst->DrawView(window.dc()), 1);

    const int nColumn = 10 + nMaxLead + 5;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ViewAccess::sizeMaxLead(*apViews[i]).cx, nMaxLead + 5) << i;
        const CString csValue = apViews[i]->FormatValue() + " C";
        const CSize szLine =
            Measure(window.dc(), "MS Sans Serif", 80, ViewAccess::csLead(*apViews[i]) + csValue);
        EXPECT_EQ(apViews[i]->m_rect.Width(), szLine.cx + nMaxLead + 5 - anLeadWidth[i]) << i;
        const int y = 20 + i * 30;
        WriteLike(reference.dc(), *apViews[i], CPoint(10, y), ViewAccess::csLead(*apViews[i]));
        WriteLike(reference.dc(), *apViews[i], CPoint(nColumn, y), csValue);
    }
    for (int y = 0; y < ViewWindow::nHeight; ++y) {
        for (int x = 0; x < ViewWindow::nWidth; ++x) {
            ASSERT_EQ(window.At(x, y), reference.At(x, y)) << x << "," << y;
        }
    }
}

} // namespace
