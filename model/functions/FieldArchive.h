#pragma once

#include <cstdint>

#include "platform/CArchive.h"

// Small helpers that let one Serialize body both store and load the own
// fields of a key-function class, so the field order is written once.

// Stores or loads each field with its own archive width, in order.
template <class... Fields>
void ArchiveFields(CArchive& ar, Fields&... fields) {
    if (ar.IsStoring()) {
        (ar << ... << fields);
    } else {
        (ar >> ... >> fields);
    }
}

// Writes the given version DWORD, or reads the stored one; returns the
// version in effect (signed, as the threshold rules compare it).
int32_t ArchiveVersion(CArchive& ar, uint32_t written);

// A value held as 32 bits and archived as a WORD: the low 16 bits are
// written; the loaded WORD is zero-extended.
void ArchiveWordAs32(CArchive& ar, int32_t& value);

// A flag held as 32 bits and archived as one byte: the low 8 bits are
// written; the loaded byte is zero-extended.
void ArchiveByteAs32(CArchive& ar, int32_t& value);
