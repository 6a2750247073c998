// The walks that ask the head's chain index against the walks element by element: the same seeded
// random sequences of host calls, once with the index and once without, give the same results and
// leave the same chain after every call. The calls draw on few addresses, type names and positions,
// so that elements share addresses, empty elements appear (while the host window has no handle),
// parameter views and elements are deleted, the chain is emptied, and some calls are made on an
// element other than the head.
#include "MimicViews.h"

#include "ChainIndex.h"

#include <random>
#include <sstream>
#include <string>

namespace {

constexpr const char* kAddresses[] = {"001:001", "001:002", "001:003",  "001:004",
                                      "000:000", "255:255", "12345678", ""};
constexpr const char* kNames[] = {"CaseCtl-2", "Pack", "EmptyZiz"};
constexpr const char* kMimics[] = {"Page1", "Page2"};

class Sequence {
public:
    Sequence(unsigned nSeed, CWnd& wnd, CDerOdeect& head) : m_random(nSeed), m_wnd(wnd), m_head(head) {}

    // One host call, its results and the chain afterwards, as text.
    std::string Step() {
        std::ostringstream out;
        const int nOp = Pick(16);
        out << nOp << ":";
        CDerOdeect& target = Pick(8) == 0 && ChainReader::Next(m_head) ? *ChainReader::Next(m_head) : m_head;
        APPLKEY key = Key("", Pick(kNames), Pick(kMimics), static_cast<WORD>(1 + Pick(2)),
                          static_cast<WORD>(1 + Pick(2)));
        SetIdentityField(key.szSysAdr, Pick(kAddresses)); // an address may fill its field
        DERODEECT obj = SymbolDescription(key.szName, key.szMimic, static_cast<BYTE>(Pick(3)),
                                          static_cast<BYTE>(1 + Pick(30)));
        const KIVPARID id = ParId(Pick(kAddresses), obj.byParId1);
        switch (nOp) {
        case 0:
            out << target.CreateDerOde(key);
            break;
        case 1:
            out << target.Create(key);
            break;
        case 2:
        case 3:
        case 4:
            out << target.AddNewView(obj, key, Pick(4) != 0, Pick(4) == 0) << " " << obj.nPosY;
            break;
        case 5:
            out << m_head.ModifyView(obj, Pick(kAddresses));
            break;
        case 6:
            out << m_head.GetViewParameters(obj, Pick(kAddresses)) << " " << int{obj.byKind};
            break;
        case 7:
            out << m_head.DeleteParmCoord(key, nullptr);
            break;
        case 8:
            // Rarely: the chain emptied, or the host window without a handle for a while.
            if (Pick(10) == 0)
                out << m_head.DeleteAllViews(Pick(2));
            else if (Pick(3) == 0)
                CDerOdeect::m_pWnd = CDerOdeect::m_pWnd == &m_wnd ? &m_noHandle : &m_wnd;
            break;
        case 9: {
            const CRect rc = target.UpdateZIZParameter(id, static_cast<float>(Pick(4)));
            out << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
            break;
        }
        case 10: {
            CZizParIdList list;
            if (Pick(2))
                out << m_head.GetZIZParamList(list, 0, key);
            else
                out << m_head.GetZIZParamList(list, 0, CString(Pick(kAddresses)));
            for (int i = 0; i < list.GetSize(); ++i)
                out << " " << FieldText(list.GetAt(i).szSysAdr) << "/" << int{list.GetAt(i).byParId1} << "/"
                    << list.GetViewRefCount(list.GetAt(i));
            break;
        }
        case 11: {
            KIVVAL value{};
            out << m_head.GetParameterData(id, value) << " " << value.iVal << " "
                << m_head.GetViewRefCount(id);
            break;
        }
        case 12:
            out << m_head.SetParmFlags(id, Pick(2) ? 0x2u : 0x200u) << " " << m_head.GetParmFlags(id);
            break;
        case 13:
            out << m_head.SetParmCoordFlags(key, Pick(2) ? 0x40u : 0u) << " "
                << m_head.GetParmCoordFlags(key);
            break;
        case 14:
            out << m_head.SetParmCoordTitle(key, "T") << " " << m_head.GetParmCoordTitle(key);
            break;
        default: {
            const CRect rc = m_head.GetInvalidRect();
            out << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << " "
                << m_head.GetParmCoordCount("255:255");
            break;
        }
        }
        out << " |";
        for (const CDerOdeect* p = &m_head; p; p = ChainReader::Next(*p))
            out << " " << ChainReader::Name(*p) << "@" << ChainReader::SysAdr(*p) << "#" << ViewsCount(*p);
        return out.str();
    }

private:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    template <std::size_t N> const char* Pick(const char* const (&choices)[N]) {
        return choices[Pick(static_cast<int>(N))];
    }
    static KIVPARID ParId(const char* pszSysAdr, BYTE by1) {
        KIVPARID id{};
        SetIdentityField(id.szSysAdr, pszSysAdr);
        id.byParId1 = by1;
        id.byParId2 = 1;
        id.byParId3 = 1;
        return id;
    }
    static int ViewsCount(const CDerOdeect& element) {
        int n = 0;
        for (const CParmViewCoordinator* p = ViewsReader::FirstParmView(element); p; p = p->m_pNext)
            n += 1 + ViewCount(p);
        return n;
    }

    std::mt19937 m_random;
    CWnd& m_wnd;
    CWnd m_noHandle;
    CDerOdeect& m_head;
};

class ChainIndex : public MimicWindowTest {
protected:
    void TearDown() override {
        UseChainIndexes(1);
        CDerOdeect::m_pWnd = &wnd;
        MimicWindowTest::TearDown();
    }

    // The steps of one sequence on a fresh head.
    std::vector<std::string> Run(unsigned nSeed, bool bIndexed, int nSteps) {
        UseChainIndexes(bIndexed ? 1 : 0);
        std::vector<std::string> steps;
        {
            CDerOdeect head(&wnd);
            Sequence sequence(nSeed, wnd, head);
            for (int i = 0; i < nSteps; ++i)
                steps.push_back(sequence.Step());
            CDerOdeect::m_pWnd = &wnd;
        }
        delete CDerOdeect::m_pToolTip;
        CDerOdeect::m_pToolTip = nullptr;
        CDerOdeect::m_iToolTipCount = 0;
        return steps;
    }
};

TEST_F(ChainIndex, WalksFindWhatTheWalksElementByElementFind) {
    for (unsigned nSeed = 1; nSeed <= 24; ++nSeed) {
        const std::vector<std::string> walked = Run(nSeed, false, 300);
        const std::vector<std::string> indexed = Run(nSeed, true, 300);
        for (std::size_t i = 0; i < walked.size(); ++i)
            ASSERT_EQ(indexed[i], walked[i]) << "seed " << nSeed << ", step " << i;
    }
}

} // namespace
