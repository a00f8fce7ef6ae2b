#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CArchive.h"
#include "platform/CObject.h"
#include "platform/Exceptions.h"

// Small two-way helpers for the Serialize of the key-function classes and
// their nested records: one call writes the value when the archive stores
// and reads it when it loads, so the field order is stated once.

// A value in its own width.
template <class T>
void Exchange(CArchive& ar, T& value) {
    if (ar.IsStoring()) {
        ar << value;
    } else {
        ar >> value;
    }
}

// A value held as 32 bits and archived in a narrower unsigned type: the low
// bits are written; the stored value is zero-extended on load.
template <class Narrow>
void ExchangeNarrowed(CArchive& ar, int32_t& value) {
    if (ar.IsStoring()) {
        ar << static_cast<Narrow>(value);
    } else {
        Narrow narrow = 0;
        ar >> narrow;
        value = narrow;
    }
}

// A value held as 32 bits and archived as a WORD: the low 16 bits are
// written; the stored WORD is zero-extended on load.
void ExchangeAsWord(CArchive& ar, int32_t& value);

// The class's own version DWORD: writes `written` when storing and returns
// it; returns the stored number when loading.
uint32_t ExchangeVersion(CArchive& ar, uint32_t written);

// Whether two owned objects (either may be null) store the same bytes.
bool SameStoredObject(const CObject* a, const CObject* b);

// Whether an object list may hold null entries (null object records).
enum class NullEntries { refused, kept };

// An owned object list as the framework writes it: the count, then every
// entry as an object record.
template <class T>
void WriteObjectList(CArchive& ar, const std::vector<std::unique_ptr<T>>& list) {
    ar.WriteCount(list.size());
    for (const auto& entry : list) {
        ar.WriteObject(entry.get());
    }
}

// Reads an owned object list into a new vector, so that a damaged list
// leaves the holder's list as it was. Every entry must be of class T (or
// derived from it); a null record is damage unless `nulls` keeps it.
template <class T>
std::vector<std::unique_ptr<T>> ReadObjectList(CArchive& ar, NullEntries nulls) {
    // Every record takes at least its WORD tag.
    const size_t count = ar.ReadCount(sizeof(uint16_t));
    std::vector<std::unique_ptr<T>> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<T> entry = ar.ReadObject<T>();
        if (entry == nullptr && nulls == NullEntries::refused) {
            throw CArchiveException(CArchiveException::generic, std::string("null entry in a list of ") +
                                                                    RUNTIME_CLASS(T)->m_lpszClassName);
        }
        list.push_back(std::move(entry));
    }
    return list;
}
