// The phone book loader ("phnbk1.dat" in the groups folder) over any bytes.
#include <cstddef>
#include <cstdint>

#include "model/functions/CPhoneBook.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScratch().Write("groups/phnbk1.dat", FuzzInput(data, size));
    CPhoneBook book(1);
    CheckStoreRoundTrip(book, [](CPhoneBook& b, CArchive& ar) { b.Serialize(ar); });
    return 0;
}
