/*
 * Moves single values either way through an archive, and compares objects by the bytes they store.
 */
#include "model/functions/FunctionArchive.h"

void ExchangeAsWord(CArchive& ar, int32_t& value) {
    ExchangeNarrowed<uint16_t>(ar, value);
}

uint32_t ExchangeVersion(CArchive& ar, uint32_t written) {
    if (ar.IsStoring()) {
        ar << written;
        return written;
    }
    uint32_t version = 0;
    ar >> version;
    return version;
}

bool SameStoredObject(const CObject* a, const CObject* b) {
    if (a == nullptr || b == nullptr) {
        // True only when both are null.
        return a == b;
    }
    // Each object gets its own archive, so each buffer holds one record alone.
    CArchive left;
    left.WriteObject(a);
    CArchive right;
    right.WriteObject(b);
    return left.Buffer() == right.Buffer();
}
