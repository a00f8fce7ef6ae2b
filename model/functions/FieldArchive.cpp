/*
 * Stores or loads one value per call, following the archive's direction, so a single sequence of
 * calls serves both.
 */
#include "model/functions/FieldArchive.h"

int32_t ArchiveVersion(CArchive& ar, uint32_t written) {
    if (ar.IsStoring()) {
        ar << written;
        return static_cast<int32_t>(written);
    }
    int32_t version = 0;
    ar >> version;
    return version;
}

void ArchiveWordAs32(CArchive& ar, int32_t& value) {
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(value & 0xFFFF);
    } else {
        uint16_t word = 0;
        ar >> word;
        // Zero-extended, so a negative value changes: -1 is stored as 0xFFFF and loads as 65535.
        value = word;
    }
}

void ArchiveByteAs32(CArchive& ar, int32_t& value) {
    if (ar.IsStoring()) {
        ar << static_cast<uint8_t>(value & 0xFF);
    } else {
        uint8_t byte = 0;
        ar >> byte;
        // Only the low byte survives: 300 comes back as 44.
        value = byte;
    }
}
