// The framework's archive: a buffered binary stream over a CFile that stores or loads numbers
// (little-endian), bytes and objects.
//
// Objects are written with the framework's records: a null pointer as the WORD 0; the first object
// of a class as the new-class tag 0xFFFF, the class's schema (WORD), its name length (WORD) and name
// bytes, then the object's own Serialize; later objects of that class as 0x8000 | class index, then
// Serialize; an object written before as its index. Classes and objects share one index sequence
// starting at 1. Indices from 0x7FFF on are written as the tag 0x7FFF and a DWORD (0x80000000 set
// for classes).
//
// Loading throws CArchiveException*: endOfFile when the data end inside a value or record (nothing
// is read past the data), badClass for an unknown class name or one that is not the kind asked for,
// badSchema when the stored schema differs from the class's, badIndex for a reference to an index
// not read yet. Using a loading archive to store throws readOnly, and the reverse writeOnly.
#pragma once

#include <platform/Exception.h>
#include <platform/Export.h>
#include <platform/Object.h>
#include <platform/WinTypes.h>

#include <unordered_map>
#include <vector>

class CFile;

class PLATFORM_API CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The archive uses a buffer of its own of nBufSize bytes; lpBuf is accepted for the framework's
    // shape and not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive (storing: writes what is buffered) unless bNoFlushOnDelete was given or it
    // was closed; errors on this close are dropped (call Close to see them).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_nCur == m_nEnd; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded, once per object (then (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Returns the number of bytes read; fewer than nMax only at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives back to the file what was read ahead,
    // so that the file stands just after the last byte the archive handed out.
    void Flush();
    void Close();
    // Ends the archive without writing what is buffered and without reporting errors.
    void Abort();

    void WriteObject(const CObject* pOb);
    // Null for a stored null pointer. pClassRefRequested, if given, is the class the object must be
    // of (or derived from).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(SHORT n);
    CArchive& operator<<(char ch);
    CArchive& operator<<(LONG l);   // also int
    CArchive& operator<<(DWORD dw); // also UINT
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(SHORT& n);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    friend CArchive& operator<<(CArchive& ar, const CObject* pOb) {
        ar.WriteObject(pOb);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }

    // Named in the exceptions this archive throws.
    CString m_strFileName;

private:
    void RequireStoring() const;
    void RequireLoading() const;
    void RequireFile() const;
    void WriteBytes(const BYTE* p, size_t n);
    // Makes at least nBytes readable in the buffer; endOfFile when the data end first.
    void FillBuffer(size_t nBytes);
    template <typename T> void StoreLittleEndian(T value);
    template <typename T> T LoadLittleEndian();

    void WriteClass(const CRuntimeClass* pClassRef);
    void WriteTag(DWORD dwIndex, bool bClass);
    // Reads the tag in front of an object: a new or known class, or a reference to an object.
    struct Tag;
    Tag ReadTag();
    CRuntimeClass* ReadNewClass(UINT* pnSchema);
    void MapObject(const void* p);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_nCur = 0; // loading: next byte to hand out; storing: bytes buffered
    size_t m_nEnd = 0; // loading: end of the bytes read ahead
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    // Storing: index of each class and object written. Loading: what each index stands for.
    std::unordered_map<const void*, DWORD> m_storeMap;
    struct LoadedEntry {
        CRuntimeClass* pClass; // set for a class
        CObject* pObject;      // set for an object
    };
    std::vector<LoadedEntry> m_loadArray;
    DWORD m_nMapCount = 1;
};
