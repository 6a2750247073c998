// View descriptions on the controller chain: adding views with their numbers, offsets and parameters,
// the result codes, replacing and reading back views, frames, and the text mode of the settings.
#include "MimicViews.h"
#include "RecordFields.h"
#include "TextView.h"

#include "../ri32/Scratch.h"
#include "ViewAccess.h"

#include <cstring>

namespace {

using ViewCreation = MimicViewsTest;

KIVPARID ParId(const char* szSysAdr, BYTE by1) {
    KIVPARID id{};
    SetField(id.szSysAdr, szSysAdr);
    id.byParId1 = by1;
    id.byParId2 = 1;
    id.byParId3 = 1;
    return id;
}

TEST_F(ViewCreation, TheFirstViewOnAFreshHeadMakesControllerParameterViewAndView) {
    APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 40, 30);
    DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 0);
    EXPECT_EQ(Head().AddNewView(obj, key, 1, 0), 1);

    EXPECT_EQ(ChainReader::Name(Head()), "CaseCtl-2");
    EXPECT_EQ(ChainReader::SysAdr(Head()), "001:001");
    EXPECT_EQ(ChainReader::Length(Head()), 1);
    CParmViewCoordinator* pParmView = FirstParmView();
    ASSERT_NE(pParmView, nullptr);
    EXPECT_EQ(pParmView->m_pNext, nullptr);
    ASSERT_EQ(ViewCount(pParmView), 1);
    const CObjView* pView = pParmView->m_pFirstView;
    EXPECT_EQ(pView->m_byViewNo, 1);
    EXPECT_EQ(pView->Kind(), 0);
    // Number 0 with offset (0, 0): placed below the 1 x 1 parameter view, one unit under its origin.
    EXPECT_EQ(int{obj.nPosX}, 0);
    EXPECT_EQ(int{obj.nPosY}, 1);
    EXPECT_EQ(pView->m_nOffsetX, 0);
    EXPECT_EQ(pView->m_nOffsetY, 1);
    EXPECT_EQ(pView->m_ptOrigin, CPoint(40, 30));
    // The view shows the parameter's value cell, which waits for its first value.
    ASSERT_NE(pView->Cell(), nullptr);
    EXPECT_EQ(*pView->Cell(), -1e8f);
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetViewRefCount(ParId("001:001", 1)), 1);
    // The parameter view's rectangle and tool follow the view at once.
    EXPECT_EQ(pParmView->m_rect, CRect(40, 30, 41, 32));
    EXPECT_EQ(Tip()->GetToolCount(), 1);
}

TEST_F(ViewCreation, NumbersAndOffsetsOfFurtherViews) {
    const APPLKEY key = Key("001:001", "CaseCtl-2");
    // The first view described with number 1 lies on the origin whatever offset it gives.
    DERODEECT first = SymbolDescription("CaseCtl-2", "Page1", 1);
    first.nPosX = 4;
    first.nPosY = 4;
    ASSERT_EQ(Add(first, key), 1);
    CParmViewCoordinator* pParmView = FirstParmView();
    EXPECT_EQ(pParmView->m_pFirstView->m_nOffsetX, 0);
    EXPECT_EQ(pParmView->m_pFirstView->m_nOffsetY, 0);
    // Make the view its real size, as drawing would, so that "below" means something.
    pParmView->m_pFirstView->RecalcSize(&wnd);
    pParmView->RecalcLayout(&wnd, Tip());
    ASSERT_EQ(pParmView->m_rect.Height(), 16);

    // Number 0 and offset (0, 0): the next number, placed below what the parameter view holds.
    APPLKEY keyCopy = key;
    DERODEECT second = TextViewDescription("CaseCtl-2", "Page1", 0, "Air");
    EXPECT_EQ(Head().AddNewView(second, keyCopy, 1, 0), 2);
    EXPECT_EQ(int{second.nPosX}, 0);
    EXPECT_EQ(int{second.nPosY}, 16);
    // A number that does not follow is reported, but the view is linked all the same.
    DERODEECT fifth = SymbolDescription("CaseCtl-2", "Page1", 5, 2);
    fifth.nPosX = 20;
    EXPECT_EQ(Add(fifth, key), -1);
    ASSERT_EQ(ViewCount(pParmView), 3);
    EXPECT_EQ(pParmView->m_pFirstView->Next()->Next()->m_byViewNo, 5);
    EXPECT_EQ(pParmView->m_pFirstView->Next()->Next()->m_nOffsetX, 20);
}

TEST_F(ViewCreation, AParameterViewHoldsAtMost255ViewsNumberedOnce) {
    const APPLKEY key = Key("001:001", "CaseCtl-2");
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), key), n);
    CParmViewCoordinator* pParmView = FirstParmView();
    // The 256th would need a number above 255: refused, nothing linked, whatever its number.
    for (const BYTE byViewNo : {0, 0, 7}) {
        SCOPED_TRACE(int{byViewNo});
        EXPECT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", byViewNo), key), -1);
        EXPECT_EQ(ViewCount(pParmView), 255);
    }
    int nExpected = 1;
    for (const CObjView* p = pParmView->m_pFirstView; p; p = p->Next(), ++nExpected)
        EXPECT_EQ(int{p->m_byViewNo}, nExpected);

    // The numbers past a jump to 255 run out the same way.
    APPLKEY other = Key("001:001", "CaseCtl-2", "Page1", 10, 90);
    ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), other), 1);
    EXPECT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 255), other), -1); // linked, out of turn
    EXPECT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), other), -1);
    for (CParmViewCoordinator* p : AllParmViews(Head()))
        if (p->m_nPosY == 90) {
            EXPECT_EQ(ViewCount(p), 2);
        }
}

// Results of single additions on a head that has the controller 001:001 with one symbol view.
struct AdditionCase {
    const char* szWhat;
    BYTE byKind;
    WORD wVersion;
    const char* szMimic; // of the description
    int nResult;
    int nViewsAfter;
    int nRefCountAfter; // of the description's parameter (2, 1, 1)
};

TEST_F(ViewCreation, ResultsByKindAndDescription) {
    const AdditionCase aCases[] = {
        {"title description", 2, 1, "Page1", 1, 1, 1},
        {"unknown kind", 7, 1, "Page1", -5, 1, 1},
        {"picture view (no parameter)", 3, 1, "Page1", 2, 2, 0},
        {"refused description", 0, 3, "Page1", -4, 1, 1},
        {"no parameter view with the mimic name", 0, 1, "Page2", -2, 1, 1},
        {"text view", 1, 1, "Page1", 2, 2, 1},
    };
    for (const AdditionCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Head().DeleteAllViews(0);
        const APPLKEY key = Key("001:001", "CaseCtl-2");
        ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), key), 1);
        DERODEECT obj = c.byKind == 1 ? TextViewDescription("CaseCtl-2", c.szMimic, 0, "Air", 2)
                                      : SymbolDescription("CaseCtl-2", c.szMimic, 0, 2);
        obj.byKind = c.byKind;
        obj.wVersion = c.wVersion;
        if (c.byKind == 3)
            SetField(obj.szPicture, "plan.bmp");
        EXPECT_EQ(Add(obj, key), c.nResult);
        EXPECT_EQ(ViewCount(FirstParmView()), c.nViewsAfter);
        // A parameter stays registered when its view then fails.
        EXPECT_EQ(ViewsReader::ParIds(Head()).GetViewRefCount(ParId("001:001", 2)),
                  c.nRefCountAfter ? c.nRefCountAfter : -1);
        EXPECT_EQ(FirstParmView()->m_bHasPicture, c.byKind == 3 ? 1 : 0);
    }
}

TEST_F(ViewCreation, IncompleteOrInconsistentRequestsChangeNothing) {
    struct Case {
        const char* szWhat;
        void (*spoil)(DERODEECT&, APPLKEY&);
    };
    const Case aCases[] = {
        {"empty description mimic", [](DERODEECT& o, APPLKEY&) { o.szMimic[0] = 0; }},
        {"empty description name", [](DERODEECT& o, APPLKEY&) { o.szName[0] = 0; }},
        {"empty key mimic", [](DERODEECT&, APPLKEY& k) { k.szMimic[0] = 0; }},
        {"empty key name", [](DERODEECT&, APPLKEY& k) { k.szName[0] = 0; }},
        {"empty key address", [](DERODEECT&, APPLKEY& k) { k.szSysAdr[0] = 0; }},
        {"names differ", [](DERODEECT& o, APPLKEY&) { SetField(o.szName, "CaseCtl-3"); }},
        {"names differ in case", [](DERODEECT& o, APPLKEY&) { SetField(o.szName, "casectl-2"); }},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 0);
        APPLKEY key = Key("001:001", "CaseCtl-2");
        c.spoil(obj, key);
        EXPECT_EQ(Head().AddNewView(obj, key, 1, 1), -3);
        EXPECT_EQ(ChainReader::Name(Head()), "EmptyZiz");
        EXPECT_EQ(FirstParmView(), nullptr);
        EXPECT_EQ(ViewsReader::ParIds(Head()).GetSize(), 0);
        EXPECT_EQ(int{obj.nPosY}, 0);
    }
}

TEST_F(ViewCreation, AddressesAndParameterViewsThatDoNotExist) {
    ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), Key("001:001", "CaseCtl-2")), 1);
    // AddNewView makes no chain elements: an address no element has gives -1, from the head too.
    EXPECT_EQ(Add(SymbolDescription("PackCtl-4", "Page1", 0), Key("001:006", "PackCtl-4")), -1);
    EXPECT_EQ(ChainReader::Length(Head()), 1);
    ASSERT_EQ(CreateKey(Key("001:006", "PackCtl-4")), 2);
    EXPECT_EQ(Add(SymbolDescription("PackCtl-4", "Page1", 0), Key("001:006", "PackCtl-4")), 1);
    EXPECT_EQ(Add(SymbolDescription("PackCtl-4", "Page1", 0), Key("001:007", "PackCtl-4")), -1);

    // Without bCreate, a parameter view that does not exist: -2, after the parameter was registered.
    DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 0, 9);
    APPLKEY other = Key("001:001", "CaseCtl-2", "Page1", 99, 99);
    EXPECT_EQ(Head().AddNewView(obj, other, 0, 0), -2);
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetViewRefCount(ParId("001:001", 9)), 1);
    EXPECT_EQ(FirstParmView()->m_pNext, nullptr);
    // With bCreate the parameter view is appended to the element's list and takes the view.
    EXPECT_EQ(Head().AddNewView(obj, other, 1, 0), 1);
    ASSERT_NE(FirstParmView()->m_pNext, nullptr);
    EXPECT_EQ(FirstParmView()->m_pNext->m_nPosX, 99);
    EXPECT_EQ(ViewCount(FirstParmView()->m_pNext), 1);
    EXPECT_EQ(ViewCount(FirstParmView()), 1);
}

TEST_F(ViewCreation, TheParameterListLimitAndTheForceOfTheCalledElement) {
    ASSERT_GT(CreateKey(Key("001:001", "CaseCtl-2")), 0);
    ASSERT_GT(CreateKey(Key("001:002", "CaseCtl-2")), 0);
    ASSERT_EQ(ChainReader::Length(Head()), 2);
    // 26 distinct parameters on each element.
    for (const char* szSysAdr : {"001:001", "001:002"})
        for (int i = 0; i < 26; ++i)
            ASSERT_GT(Add(SymbolDescription("CaseCtl-2", "Page1", 0, static_cast<BYTE>(i)),
                          Key(szSysAdr, "CaseCtl-2")),
                      0);
    DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 0, 200);
    APPLKEY head = Key("001:001", "CaseCtl-2");
    APPLKEY second = Key("001:002", "CaseCtl-2");
    EXPECT_EQ(Head().AddNewView(obj, head, 1, 0), -6);
    EXPECT_EQ(Head().AddNewView(obj, second, 1, 0), -6);
    // The force holds on the element the host called only.
    EXPECT_EQ(Head().AddNewView(obj, second, 1, 1), -6);
    EXPECT_GT(Head().AddNewView(obj, head, 1, 1), 0);
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetSize(), 27);
    CDerOdeect* pSecond = ChainReader::Next(Head());
    EXPECT_GT(pSecond->AddNewView(obj, second, 1, 1), 0);
}

TEST_F(ViewCreation, ModifyViewReplacesAViewOfKindZeroOrOne) {
    const APPLKEY key = Key("001:001", "CaseCtl-2");
    ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 0), key), 1);
    DERODEECT second = SymbolDescription("CaseCtl-2", "Page1", 2, 2);
    second.nPosX = 30;
    ASSERT_EQ(Add(second, key), 2);
    CParmViewCoordinator* pParmView = FirstParmView();
    pParmView->m_bChanged = 0;

    // A text view takes the place of view 2, with its offset.
    DERODEECT text = TextViewDescription("CaseCtl-2", "Page1", 2, "Air", 3);
    EXPECT_EQ(Head().ModifyView(text, "001:001"), 0);
    ASSERT_EQ(ViewCount(pParmView), 2);
    const CObjView* pView = pParmView->m_pFirstView->Next();
    EXPECT_EQ(pView->Kind(), 1);
    EXPECT_EQ(pView->m_nOffsetX, 30);
    EXPECT_EQ(ViewAccess::byParId(*pView)[0], 3);
    EXPECT_EQ(pParmView->m_bChanged, 1);
    // The parameter is registered under the first parameter view.
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetViewRefCount(ParId("001:001", 3)), 1);
    DERODEECT back = SymbolDescription("CaseCtl-2", "Page1", 2);
    EXPECT_EQ(Head().GetViewParameters(back, "001:001"), 2);
    EXPECT_EQ(back.byKind, 1);
    EXPECT_EQ(FieldText(back.szLeadText), "Air ");

    struct Case {
        const char* szWhat;
        BYTE byKind;
        BYTE byViewNo;
        const char* szMimic;
        const char* szSysAdr;
        int nResult;
    };
    const Case aCases[] = {
        {"no view with the number", 0, 7, "Page1", "001:001", -1},
        {"no parameter view with the mimic name", 0, 1, "Page9", "001:001", -1},
        {"a title description", 2, 1, "Page1", "001:001", -1},
        {"no element with the address", 0, 1, "Page1", "001:009", -2},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        DERODEECT obj = SymbolDescription("CaseCtl-2", c.szMimic, c.byViewNo);
        obj.byKind = c.byKind;
        EXPECT_EQ(Head().ModifyView(obj, c.szSysAdr), c.nResult);
        EXPECT_EQ(ViewCount(pParmView), 2);
        EXPECT_EQ(pParmView->m_pFirstView->Next()->Kind(), 1);
    }

    // A picture description only switches the picture mark.
    DERODEECT picture = SymbolDescription("CaseCtl-2", "Page1", 1);
    std::memset(picture.abyKindArea, 0, sizeof picture.abyKindArea);
    picture.byKind = 3;
    SetField(picture.szPicture, "plan.bmp");
    EXPECT_EQ(Head().ModifyView(picture, "001:001"), -1);
    EXPECT_EQ(pParmView->m_bHasPicture, 1);
    picture.szPicture[0] = 0;
    EXPECT_EQ(Head().ModifyView(picture, "001:001"), -1);
    EXPECT_EQ(pParmView->m_bHasPicture, 0);
    EXPECT_EQ(pParmView->m_pFirstView->Kind(), 0);
}

TEST_F(ViewCreation, ModifyViewOnElementsWithoutParameterViews) {
    DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 1);
    EXPECT_EQ(Head().ModifyView(obj, "000:000"), -1) << "empty head";
    ASSERT_EQ(Head().CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
    EXPECT_EQ(Head().ModifyView(obj, "001:001"), -1);
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetSize(), 0);
}

TEST_F(ViewCreation, GetViewParametersReadsTheViewWithTheNumber) {
    const APPLKEY key = Key("001:001", "CaseCtl-2");
    ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 1), key), 1);
    DERODEECT second = SymbolDescription("CaseCtl-2", "Page1", 2, 4);
    second.nPosX = 12;
    second.nPosY = 34;
    ASSERT_EQ(Add(second, key), 2);

    DERODEECT obj;
    std::memset(&obj, 0xAB, sizeof obj);
    SetField(obj.szName, "CaseCtl-2");
    SetField(obj.szMimic, "Page1");
    obj.byViewNo = 2;
    EXPECT_EQ(Head().GetViewParameters(obj, "001:001"), 2);
    EXPECT_EQ(obj.byParId1, 4);
    EXPECT_EQ(int{obj.nPosX}, 12);
    EXPECT_EQ(int{obj.nPosY}, 34);
    EXPECT_EQ(obj.byKind, 0);
    EXPECT_EQ(FieldText(obj.aSymbols[0].szSymbol), "vwred");
    EXPECT_EQ(int{obj.wVersion}, 0xABAB) << "left as it was";
    obj.byViewNo = 1;
    EXPECT_EQ(Head().GetViewParameters(obj, "001:001"), 1);
    EXPECT_EQ(int{obj.nPosX}, 0);
    EXPECT_EQ(int{obj.nPosY}, 0);

    obj.byViewNo = 3;
    EXPECT_EQ(Head().GetViewParameters(obj, "001:001"), 0);
    obj.byViewNo = 1;
    EXPECT_EQ(Head().GetViewParameters(obj, "001:002"), -1);
    SetField(obj.szMimic, "page1");
    EXPECT_EQ(Head().GetViewParameters(obj, "001:001"), -1);
    SetField(obj.szMimic, "Page1");
    SetField(obj.szName, "PackCtl-4");
    EXPECT_EQ(Head().GetViewParameters(obj, "001:001"), -1);
}

TEST_F(ViewCreation, FramesOfParameterViewsAndOfFirstViews) {
    // Two elements of one type, each with a parameter view on Page1 and one on Page2, two views each.
    for (const char* szSysAdr : {"001:001", "001:002"})
        for (const char* szMimic : {"Page1", "Page2"}) {
            const APPLKEY key = Key(szSysAdr, "CaseCtl-2", szMimic);
            ASSERT_GT(CreateKey(key), 0);
            ASSERT_GT(Add(SymbolDescription("CaseCtl-2", szMimic, 0), key), 0);
            ASSERT_GT(Add(SymbolDescription("CaseCtl-2", szMimic, 0, 2), key), 0);
        }
    const std::vector<CParmViewCoordinator*> all = AllParmViews(Head());
    ASSERT_EQ(all.size(), 4u);
    // Bits of the style other than the frame, beyond the low 16 too.
    for (CParmViewCoordinator* p : all)
        p->m_nStyle = 0x10024;

    Head().SetParmViewFrame(1, "", "");
    for (CParmViewCoordinator* p : all) {
        EXPECT_EQ(p->m_nStyle, 0x10025u);
        EXPECT_EQ(p->m_bChanged, 1);
    }
    Head().SetParmViewFrame(0, "", "");
    for (CParmViewCoordinator* p : all)
        EXPECT_EQ(p->m_nStyle, 0x0024u) << "clearing keeps the other bits of the low 16";
    // A mimic name picks the first parameter view with it in every element.
    Head().SetParmViewFrame(1, "", "Page2");
    EXPECT_EQ(all[0]->m_nStyle & 1, 0u);
    EXPECT_EQ(all[1]->m_nStyle & 1, 1u);
    EXPECT_EQ(all[2]->m_nStyle & 1, 0u);
    EXPECT_EQ(all[3]->m_nStyle & 1, 1u);

    // View frames: the first view of each parameter view only.
    for (CParmViewCoordinator* p : all)
        p->m_bChanged = 0;
    Head().SetViewFrame(1, "CaseCtl-2", "");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool bHead = i < 2; // only the first element with the name
        EXPECT_EQ(all[i]->m_pFirstView->m_nStyle, bHead ? 1u : 0u) << i;
        EXPECT_EQ(all[i]->m_bChanged, bHead ? 1 : 0) << i;
        EXPECT_EQ(all[i]->m_pFirstView->Next()->m_nStyle, 0u) << i;
    }
    Head().SetViewFrame(0, "", "");
    for (CParmViewCoordinator* p : all)
        EXPECT_EQ(p->m_pFirstView->m_nStyle, 0u);
}

TEST_F(ViewCreation, AddNewParmViewGivesANamedElementItsFirstParameterView) {
    const APPLKEY key = Key("001:001", "CaseCtl-2");
    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), key), 0) << "empty head";
    ASSERT_EQ(Head().CreateDerOde(key), 1);
    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), Key("001:001", "PackCtl-4")), 0);
    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), Key("001:002", "CaseCtl-2")), 0);
    EXPECT_EQ(FirstParmView(), nullptr);

    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), key), 1);
    ASSERT_NE(FirstParmView(), nullptr);
    EXPECT_EQ(FirstParmView()->m_nToolId, 1);
    // An element that has parameter views passes the call on; no other element has the address.
    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), Key("001:001", "CaseCtl-2", "Page2")), 0);
    EXPECT_EQ(FirstParmView()->m_pNext, nullptr);

    // The counter and the control disagree: 0, and the parameter view stays.
    Head().DeleteAllViews(1);
    ASSERT_EQ(Head().CreateDerOde(key), 1);
    CDerOdeect::m_iToolTipCount = 5;
    EXPECT_EQ(ViewsReader::CallAddNewParmView(Head(), key), 0);
    ASSERT_NE(Tip(), nullptr) << "the control was made again";
    EXPECT_NE(FirstParmView(), nullptr);
    EXPECT_EQ(Tip()->GetToolCount(), 1);
}

// Text views whose leads are parameter descriptions, for the text mode of the settings.
class TextModeSetting : public MimicViewsTest {
protected:
    static void SetUpTestSuite() {
        s_pDir = new ri32test::ScratchDir;
        s_pPath = new std::filesystem::path(s_pDir->file("plant.sqlite"));
        ri32test::BuildDatabase(*s_pDir, *s_pPath,
                                {{"KIVDES", "type_name,par1,par2,par3,par4,description,alt_description\n"
                                            "CaseCtl-2,1,1,1,0,Air temperature,Air\n"},
                                 {"NETCNF", "address,type_name\n001:001,CaseCtl-2\n"}});
    }
    static void TearDownTestSuite() {
        delete s_pPath;
        delete s_pDir;
    }

    CString Lead(CParmViewCoordinator* pParmView) {
        return ViewAccess::csLead(*static_cast<CTextView*>(pParmView->m_pFirstView));
    }

    static ri32test::ScratchDir* s_pDir;
    static std::filesystem::path* s_pPath;
    ri32test::EnvSetting m_database{"RI32_DATABASE", s_pPath->string()};
};

ri32test::ScratchDir* TextModeSetting::s_pDir = nullptr;
std::filesystem::path* TextModeSetting::s_pPath = nullptr;

TEST_F(TextModeSetting, IsReadAtEverySuccessfulAddition) {
    const APPLKEY keyA = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    const APPLKEY keyB = Key("001:001", "CaseCtl-2", "Page1", 100, 10);
    const APPLKEY keyC = Key("001:001", "CaseCtl-2", "Page1", 200, 10);
    ASSERT_EQ(Add(TextViewDescription("CaseCtl-2", "Page1", 0, szUseDescription), keyA), 1);
    CParmViewCoordinator* pA = FirstParmView();
    EXPECT_EQ(Lead(pA), "Air temperature");

    // Switched on in the settings while the host runs: a failed addition does not switch...
    m_windowsDir.Write("VIZU.INI", "[VEZEdoz]\nTxtMode=1\n");
    DERODEECT unknown = TextViewDescription("CaseCtl-2", "Page1", 0, szUseDescription);
    unknown.byKind = 7;
    EXPECT_EQ(Add(unknown, keyA), -5);
    EXPECT_EQ(Lead(pA), "Air temperature");
    // ... a parameter view without views is passed over, and the next success switches every
    // parameter view of the element to the alternative descriptions.
    ASSERT_GT(CreateKey(keyC), 0);
    ASSERT_EQ(Add(TextViewDescription("CaseCtl-2", "Page1", 0, szUseDescription), keyB), 1);
    EXPECT_EQ(Lead(pA), "Air");
    EXPECT_EQ(Lead(FirstParmView()->m_pNext->m_pNext), "Air");
    EXPECT_EQ(ViewCount(FirstParmView()->m_pNext), 0);
}

} // namespace
