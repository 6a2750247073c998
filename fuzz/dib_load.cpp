// Bitmap files as the picture view reads them: CDIB::Load from an open file (an in-memory file here).
// An accepted picture must behave under every operation; a refused one leaves the object empty.
#include "support/Check.h"
#include "support/DibExercise.h"

#include <DIB.h>

#include <platform/File.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CDIB dib;
    const int nResult = dib.Load(&file);
    if (nResult != CDIB::kLoaded) {
        FUZZ_CHECK(nResult == CDIB::kNoMemory || nResult == CDIB::kNotBitmap ||
                   nResult == CDIB::kShortPixels || nResult == CDIB::kTooDeep ||
                   nResult == CDIB::kCompressed || nResult == CDIB::kTooShallow);
        FUZZ_CHECK(dib.GetBitmapInfoAddress() == nullptr && dib.GetWidth() == 0);
        return 0;
    }
    FUZZ_CHECK(dib.GetNumColors() == 256);
    fuzz::ExerciseAcceptedDib(dib);
    return 0;
}
