#include "TestClasses.h"

#include <platform/Archive.h>
#include <platform/File.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Stores with the given function and returns the bytes written.
template <typename Store> Bytes Stored(Store store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads from exactly these bytes (heap memory of their size, so a read past them is reported).
class Loader {
public:
    explicit Loader(const Bytes& bytes) : m_data(new BYTE[std::max<size_t>(bytes.size(), 1)]) {
        if (!bytes.empty())
            std::memcpy(m_data.get(), bytes.data(), bytes.size());
        m_file = std::make_unique<CMemFile>(m_data.get(), static_cast<UINT>(bytes.size()));
        m_archive = std::make_unique<CArchive>(m_file.get(), CArchive::load);
    }
    CArchive& ar() { return *m_archive; }
    CFile& file() { return *m_file; }

private:
    std::unique_ptr<BYTE[]> m_data;
    std::unique_ptr<CMemFile> m_file;
    std::unique_ptr<CArchive> m_archive;
};

// The cause of the CArchiveException that the call throws, or -1 when it throws none.
template <typename Call> int ArchiveCause(Call call) {
    try {
        call();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

TEST(Archive, NumbersAreLittleEndian) {
    const Bytes bytes = Stored([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<SHORT>(-3) << 'x'
           << static_cast<LONG>(-2) << static_cast<DWORD>(0x89ABCDEF) << 1.5f << -0.25 << 7 << 8u;
    });
    const Bytes expected = {0x12, 0x56, 0x34, 0xFD, 0xFF, 'x',  0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD,
                            0xAB, 0x89, 0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,
                            0xD0, 0xBF, 7,    0,    0,    0,    8,    0,    0,    0};
    EXPECT_EQ(bytes, expected);

    Loader loader(bytes);
    BYTE by;
    WORD w;
    SHORT n;
    char ch;
    LONG l;
    DWORD dw;
    float f;
    double d;
    LONG i;
    DWORD u;
    loader.ar() >> by >> w >> n >> ch >> l >> dw >> f >> d >> i >> u;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(n, -3);
    EXPECT_EQ(ch, 'x');
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 8u);
}

TEST(Archive, TruncatedNumbersRaiseEndOfFileWithoutReadingPastTheData) {
    for (size_t size = 0; size < 4; ++size) {
        Loader loader(Bytes(size, 0xAB));
        DWORD dw = 0;
        EXPECT_EQ(ArchiveCause([&] { loader.ar() >> dw; }), CArchiveException::endOfFile) << size;
    }
    Loader loader(Bytes{1, 2, 3});
    WORD w;
    loader.ar() >> w;
    EXPECT_EQ(w, 0x0201);
    EXPECT_EQ(ArchiveCause([&] { loader.ar() >> w; }), CArchiveException::endOfFile);
}

TEST(Archive, BlocksLargerThanTheBufferRoundTrip) {
    Bytes block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 128);
        ar << static_cast<BYTE>(1);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << static_cast<BYTE>(2);
    } // the destructor writes what is buffered
    EXPECT_EQ(file.GetLength(), block.size() + 2);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 128);
    BYTE first, last;
    Bytes back(block.size());
    ar >> first;
    EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    ar >> last;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(back, block);
    // A raw read at the end gives what is there, without an exception.
    BYTE spare[4];
    EXPECT_EQ(ar.Read(spare, 4), 0u);
}

TEST(Archive, FlushWhileLoadingGivesBackWhatWasReadAhead) {
    CMemFile file;
    const Bytes data(100, 5);
    file.Write(data.data(), 100);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    WORD w;
    ar >> w;
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(Archive, WrongDirectionIsRefused) {
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    WORD w = 0;
    EXPECT_EQ(ArchiveCause([&] { storing >> w; }), CArchiveException::writeOnly);
    EXPECT_EQ(ArchiveCause([&] { storing.ReadObject(nullptr); }), CArchiveException::writeOnly);
    CArchive loading(&file, CArchive::load);
    EXPECT_EQ(ArchiveCause([&] { loading << w; }), CArchiveException::readOnly);
    EXPECT_EQ(ArchiveCause([&] { loading.WriteObject(nullptr); }), CArchiveException::readOnly);
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_TRUE(loading.IsLoading());
}

TEST(Archive, ObjectsCarryTheFrameworksClassRecord) {
    CShape first(0x11);
    CShape second(0x22);
    const Bytes bytes =
        Stored([&](CArchive& ar) { ar << &first << &second << &first << static_cast<CObject*>(nullptr); });
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, // new class, schema 1, name length 6
        Text("CShape"),
        {0x11, 0, 0, 0},             // first's Serialize (class index 1, object index 2)
        {0x01, 0x80, 0x22, 0, 0, 0}, // class index 1 again, second's Serialize (index 3)
        {0x02, 0x00},                // first again: its object index
        {0x00, 0x00},                // null
    });
    EXPECT_EQ(bytes, expected);

    Loader loader(bytes);
    CObject* a = nullptr;
    CObject* b = nullptr;
    CObject* c = nullptr;
    CObject* d = &first;
    loader.ar() >> a >> b >> c >> d;
    std::unique_ptr<CObject> ownA(a), ownB(b);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_EQ(static_cast<CShape*>(a)->m_lValue, 0x11);
    EXPECT_EQ(static_cast<CShape*>(b)->m_lValue, 0x22);
    EXPECT_EQ(c, a); // identity is kept
    EXPECT_EQ(d, nullptr);
}

TEST(Archive, TypedReadsAcceptDerivedClassesOnly) {
    CCircle circle(5, 9);
    CShape shape(3);
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &circle << &shape; });
    Loader loader(bytes);
    CShape* pShape = nullptr;
    loader.ar() >> pShape; // a CCircle is a CShape
    std::unique_ptr<CShape> own(pShape);
    ASSERT_NE(pShape, nullptr);
    ASSERT_EQ(pShape->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(pShape->m_lValue, 5);
    EXPECT_EQ(static_cast<CCircle*>(pShape)->m_wRadius, 9);
    CCircle* pCircle = nullptr;
    EXPECT_EQ(ArchiveCause([&] { loader.ar() >> pCircle; }), CArchiveException::badClass);
    EXPECT_EQ(pCircle, nullptr);
}

TEST(Archive, CyclesAndSelfReferencesRoundTrip) {
    CNode a, b, self;
    a.m_pNext = &b;
    b.m_pNext = &a;
    self.m_pNext = &self;
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &a << &self; });
    Loader loader(bytes);
    CNode* ra = nullptr;
    CNode* rself = nullptr;
    loader.ar() >> ra >> rself;
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(ra->m_pNext, nullptr);
    EXPECT_EQ(ra->m_pNext->m_pNext, ra);
    EXPECT_EQ(rself->m_pNext, rself);
    delete ra->m_pNext;
    delete ra;
    delete rself;
}

TEST(Archive, IndicesFromTheBigTagOnAreWrittenAsDwords) {
    // Class index 1, objects 2 ... 0x7FFF: the last object is the first with a big index.
    std::vector<CShape> shapes(0x7FFE);
    const Bytes bytes = Stored([&](CArchive& ar) {
        for (const CShape& s : shapes)
            ar << &s;
        ar << &shapes.back() << &shapes.front();
    });
    const Bytes tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0x02, 0x00}));
    Loader loader(bytes);
    std::vector<std::unique_ptr<CObject>> back;
    for (size_t i = 0; i < shapes.size(); ++i) {
        CObject* p = nullptr;
        loader.ar() >> p;
        back.emplace_back(p);
    }
    CObject* last = nullptr;
    CObject* first = nullptr;
    loader.ar() >> last >> first;
    EXPECT_EQ(last, back.back().get());
    EXPECT_EQ(first, back.front().get());
}

TEST(Archive, BadRecordsAreRefusedWithTheirCause) {
    const Bytes shapeRecord = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CShape")});
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("CBlob"), {1, 0, 0, 0}}),
         CArchiveException::badClass},
        {"name in other case", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("cshape"), {1, 0, 0, 0}}),
         CArchiveException::badClass},
        {"class without a serial record", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x00}, Text("CPlain")}),
         CArchiveException::badClass},
        {"schema mismatch", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CShape"), {1, 0, 0, 0}}),
         CArchiveException::badSchema},
        {"class index never read", {0x05, 0x80}, CArchiveException::badIndex},
        {"object index never read", {0x03, 0x00}, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, CArchiveException::badIndex},
        {"big object index", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
        {"object index names a class", Concat({shapeRecord, {1, 0, 0, 0}, {0x01, 0x00}}),
         CArchiveException::badIndex},
        {"name cut short", {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'S'}, CArchiveException::endOfFile},
        {"record cut short", {0xFF, 0xFF, 0x01}, CArchiveException::endOfFile},
        {"no tag", {0x01}, CArchiveException::endOfFile},
        {"contents cut short", Concat({shapeRecord, {1, 0}}), CArchiveException::endOfFile},
        {"name with a NUL", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Text("CShape"), {0}}),
         CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loader loader(c.bytes);
        std::vector<std::unique_ptr<CObject>> read;
        EXPECT_EQ(ArchiveCause([&] {
                      for (;;) {
                          CObject* p = nullptr;
                          loader.ar() >> p;
                          read.emplace_back(p);
                      }
                  }),
                  c.cause);
    }
}

TEST(Archive, ObjectsThatCannotBeStoredAreRefused) {
    CPlain plain;
    CMadeOnDemand made;
    EXPECT_EQ(ArchiveCause([&] { Stored([&](CArchive& ar) { ar << &plain; }); }),
              CArchiveException::badClass);
    EXPECT_EQ(ArchiveCause([&] { Stored([&](CArchive& ar) { ar << &made; }); }), CArchiveException::badClass);
}

} // namespace
