// CDIB archives read back, each input twice: as the bare form that CDIB::Serialize reads (count and
// block), and as objects the framework's streaming reads (class record, then the object; further
// objects and references to earlier ones may follow). A read either gives a picture that behaves
// under every operation, or an archive exception that leaves the object as it was.
#include "support/Check.h"
#include "support/DibExercise.h"

#include <DIB.h>

#include <platform/Archive.h>
#include <platform/Exception.h>
#include <platform/File.h>

#include <cstdint>
#include <vector>

namespace {

// The block a CDIB holds, as the archive writes it (count, then bytes).
std::vector<BYTE> Archived(CDIB& dib) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
        ar.Close();
    }
    const DWORD dwLength = file.GetLength();
    std::vector<BYTE> bytes(dwLength);
    file.SeekToBegin();
    file.Read(bytes.data(), dwLength);
    return bytes;
}

void ReadBare(std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CDIB dib;
    const std::vector<BYTE> before = Archived(dib);
    try {
        dib.Serialize(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        FUZZ_CHECK(Archived(dib) == before);
        return;
    }
    if (dib.GetBitmapInfoAddress())
        fuzz::ExerciseAcceptedDib(dib);
}

void ReadObjects(std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    std::vector<CObject*> objects;
    try {
        for (int i = 0; i < 8; ++i) {
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CDIB));
            if (!pObject)
                continue;
            FUZZ_CHECK(pObject->IsKindOf(RUNTIME_CLASS(CDIB)));
            bool known = false;
            for (CObject* p : objects)
                known = known || p == pObject;
            if (!known)
                objects.push_back(pObject);
        }
    } catch (CException* e) {
        FUZZ_CHECK(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        e->Delete();
    }
    for (CObject* pObject : objects) {
        auto* pDib = static_cast<CDIB*>(pObject);
        if (pDib->GetBitmapInfoAddress())
            fuzz::ExerciseAcceptedDib(*pDib);
        delete pDib;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    ReadBare(bytes);
    ReadObjects(bytes);
    return 0;
}
