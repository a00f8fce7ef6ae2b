#pragma once

#include <cstdint>

#include "platform/CArchive.h"

// A value held as 32 bits but archived as a WORD: storing writes its low 16
// bits, loading reads the WORD and zero-extends it.
inline void SerializeInt32AsWord(CArchive& ar, int32_t& value) {
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(value);
    } else {
        uint16_t word = 0;
        ar >> word;
        value = word;
    }
}

// Writes the version number a block is stored with, or reads it back and
// returns it; a store returns the version written.
inline uint32_t SerializeVersion(CArchive& ar, uint32_t written) {
    if (ar.IsStoring()) {
        ar << written;
        return written;
    }
    uint32_t version = 0;
    ar >> version;
    return version;
}

// Writes or reads a value of the archive's own width, whichever way the
// archive goes.
template <class T>
void SerializeField(CArchive& ar, T& value) {
    if (ar.IsStoring()) {
        ar << value;
    } else {
        ar >> value;
    }
}
