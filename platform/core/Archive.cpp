#include <platform/Archive.h>
#include <platform/File.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr size_t kMinBufferSize = 128;

template <typename T> struct SameSizeUnsigned;
template <> struct SameSizeUnsigned<BYTE> { using type = BYTE; };
template <> struct SameSizeUnsigned<char> { using type = BYTE; };
template <> struct SameSizeUnsigned<WORD> { using type = WORD; };
template <> struct SameSizeUnsigned<SHORT> { using type = WORD; };
template <> struct SameSizeUnsigned<DWORD> { using type = DWORD; };
template <> struct SameSizeUnsigned<LONG> { using type = DWORD; };
template <> struct SameSizeUnsigned<float> { using type = std::uint32_t; };
template <> struct SameSizeUnsigned<double> { using type = std::uint64_t; };

} // namespace

struct CArchive::Tag {
    enum Kind { Null, NewClass, ClassReference, ObjectReference } kind;
    DWORD index;
};

CObject* PlatformArchiveReadObject(CArchive& ar, const CRuntimeClass* pClassRequested) {
    return ar.ReadObject(pClassRequested);
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode),
      m_buffer(std::max(static_cast<size_t>(std::max(nBufSize, 0)), kMinBufferSize)) {
    if (pFile)
        m_strFileName = pFile->GetFilePath();
    m_loadArray.push_back({nullptr, nullptr}); // index 0 is the null pointer
}

CArchive::~CArchive() {
    if (!m_pFile)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

UINT CArchive::GetObjectSchema() {
    const UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::RequireFile() const {
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
}

void CArchive::RequireStoring() const {
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    RequireFile();
}

void CArchive::RequireLoading() const {
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    RequireFile();
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    RequireLoading();
    if (nMax == 0)
        return 0;
    BYTE* out = static_cast<BYTE*>(lpBuf);
    size_t done = std::min<size_t>(m_nEnd - m_nCur, nMax);
    std::memcpy(out, m_buffer.data() + m_nCur, done);
    m_nCur += done;
    const size_t remaining = nMax - done;
    if (remaining == 0)
        return nMax;
    if (remaining >= m_buffer.size()) {
        done += m_pFile->Read(out + done, static_cast<UINT>(remaining));
    } else {
        m_nCur = 0;
        m_nEnd = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        const size_t take = std::min(m_nEnd, remaining);
        std::memcpy(out + done, m_buffer.data(), take);
        m_nCur = take;
        done += take;
    }
    return static_cast<UINT>(done);
}

void CArchive::FillBuffer(size_t nBytes) {
    if (m_nEnd - m_nCur >= nBytes)
        return;
    const size_t left = m_nEnd - m_nCur;
    std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, left);
    m_nCur = 0;
    m_nEnd = left + m_pFile->Read(m_buffer.data() + left, static_cast<UINT>(m_buffer.size() - left));
    if (m_nEnd < nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    RequireStoring();
    WriteBytes(static_cast<const BYTE*>(lpBuf), nMax);
}

void CArchive::WriteBytes(const BYTE* p, size_t n) {
    if (n == 0)
        return;
    if (n > m_buffer.size() - m_nCur) {
        Flush();
        if (n >= m_buffer.size()) {
            m_pFile->Write(p, static_cast<UINT>(n));
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_nCur, p, n);
    m_nCur += n;
}

void CArchive::Flush() {
    if (!m_pFile)
        return;
    if (IsStoring()) {
        const size_t pending = m_nCur;
        m_nCur = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(pending));
    } else {
        const size_t unread = m_nEnd - m_nCur;
        m_nCur = m_nEnd = 0;
        if (unread > 0)
            m_pFile->Seek(-static_cast<LONG>(unread), CFile::current);
    }
}

void CArchive::Close() {
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_nCur = m_nEnd = 0;
}

template <typename T> void CArchive::StoreLittleEndian(T value) {
    RequireStoring();
    using U = typename SameSizeUnsigned<T>::type;
    const U bits = std::bit_cast<U>(value);
    BYTE bytes[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<BYTE>(bits >> (8 * i));
    WriteBytes(bytes, sizeof bytes);
}

template <typename T> T CArchive::LoadLittleEndian() {
    RequireLoading();
    using U = typename SameSizeUnsigned<T>::type;
    FillBuffer(sizeof(U));
    U bits = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(m_buffer[m_nCur + i]) << (8 * i)));
    m_nCur += sizeof(U);
    return std::bit_cast<T>(bits);
}

CArchive& CArchive::operator<<(BYTE by) {
    StoreLittleEndian(by);
    return *this;
}
CArchive& CArchive::operator<<(WORD w) {
    StoreLittleEndian(w);
    return *this;
}
CArchive& CArchive::operator<<(SHORT n) {
    StoreLittleEndian(n);
    return *this;
}
CArchive& CArchive::operator<<(char ch) {
    StoreLittleEndian(ch);
    return *this;
}
CArchive& CArchive::operator<<(LONG l) {
    StoreLittleEndian(l);
    return *this;
}
CArchive& CArchive::operator<<(DWORD dw) {
    StoreLittleEndian(dw);
    return *this;
}
CArchive& CArchive::operator<<(float f) {
    StoreLittleEndian(f);
    return *this;
}
CArchive& CArchive::operator<<(double d) {
    StoreLittleEndian(d);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by) {
    by = LoadLittleEndian<BYTE>();
    return *this;
}
CArchive& CArchive::operator>>(WORD& w) {
    w = LoadLittleEndian<WORD>();
    return *this;
}
CArchive& CArchive::operator>>(SHORT& n) {
    n = LoadLittleEndian<SHORT>();
    return *this;
}
CArchive& CArchive::operator>>(char& ch) {
    ch = LoadLittleEndian<char>();
    return *this;
}
CArchive& CArchive::operator>>(LONG& l) {
    l = LoadLittleEndian<LONG>();
    return *this;
}
CArchive& CArchive::operator>>(DWORD& dw) {
    dw = LoadLittleEndian<DWORD>();
    return *this;
}
CArchive& CArchive::operator>>(float& f) {
    f = LoadLittleEndian<float>();
    return *this;
}
CArchive& CArchive::operator>>(double& d) {
    d = LoadLittleEndian<double>();
    return *this;
}

void CArchive::MapObject(const void* p) {
    if (m_nMapCount >= kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_storeMap.emplace(p, m_nMapCount++);
}

void CArchive::WriteTag(DWORD dwIndex, bool bClass) {
    if (dwIndex < kBigObjectTag) {
        *this << static_cast<WORD>(bClass ? (kClassTag | dwIndex) : dwIndex);
    } else {
        *this << kBigObjectTag;
        *this << (bClass ? (kBigClassTag | dwIndex) : dwIndex);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    const auto known = m_storeMap.find(pClassRef);
    if (known != m_storeMap.end()) {
        WriteTag(known->second, true);
        return;
    }
    *this << kNewClassTag;
    pClassRef->Store(*this);
    MapObject(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb) {
    RequireStoring();
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    const auto known = m_storeMap.find(pOb);
    if (known != m_storeMap.end()) {
        WriteTag(known->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    MapObject(pOb);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CArchive::Tag CArchive::ReadTag() {
    WORD w = 0;
    *this >> w;
    if (w == kNewClassTag)
        return {Tag::NewClass, 0};
    DWORD tag = 0;
    if (w == kBigObjectTag)
        *this >> tag;
    else
        tag = (static_cast<DWORD>(w & kClassTag) << 16) | (w & ~kClassTag);
    if (tag & kBigClassTag)
        return {Tag::ClassReference, tag & ~kBigClassTag};
    return {tag == 0 ? Tag::Null : Tag::ObjectReference, tag};
}

CRuntimeClass* CArchive::ReadNewClass(UINT* pnSchema) {
    CRuntimeClass* pClass = CRuntimeClass::Load(*this, pnSchema);
    if (!pClass || pClass->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pClass->m_wSchema != *pnSchema)
        AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
    if (m_loadArray.size() >= kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_loadArray.push_back({pClass, nullptr});
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    RequireLoading();
    const Tag tag = ReadTag();
    if (tag.kind == Tag::Null)
        return nullptr;
    if (tag.kind == Tag::ObjectReference) {
        if (tag.index >= m_loadArray.size() || !m_loadArray[tag.index].pObject)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = m_loadArray[tag.index].pObject;
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
    if (tag.kind == Tag::NewClass) {
        pClass = ReadNewClass(&nSchema);
    } else {
        if (tag.index >= m_loadArray.size() || !m_loadArray[tag.index].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClass = m_loadArray[tag.index].pClass;
        nSchema = pClass->m_wSchema;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    CObject* pOb = pClass->CreateObject();
    if (!pOb) {
        if (!pClass->m_pfnCreateObject)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        AfxThrowMemoryException();
    }
    if (m_loadArray.size() >= kMaxMapCount) {
        delete pOb;
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    // Mapped before its contents are read, so that they may refer back to it.
    const size_t index = m_loadArray.size();
    m_loadArray.push_back({nullptr, pOb});
    const UINT outerSchema = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // What was read inside it may belong to it; nothing of it may be referred to again.
        for (size_t i = index; i < m_loadArray.size(); ++i)
            m_loadArray[i].pObject = nullptr;
        m_nObjectSchema = outerSchema;
        delete pOb;
        throw;
    }
    m_nObjectSchema = outerSchema;
    return pOb;
}
