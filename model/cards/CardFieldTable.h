#pragma once

#include <cstdint>
#include <string>

#include "model/FieldTable.h"
#include "platform/CTime.h"

// The settings records of the card definitions are long lists of plain
// fields, each archived in a fixed width and added to the format in some
// version. A card class describes its fields once, in archive order, in a
// field table whose entries carry their own defaults; storing, loading (with
// the defaults of the fields an older version lacks), defaults and copying
// all work from it.

template <class T>
using CCardField = CField<T>;

template <class T, class M>
CCardField<T> CardByte(M T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, EFieldWidth::byte8, def, "", version, setting};
}
template <class T, class M>
CCardField<T> CardWord(M T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, EFieldWidth::word16, def, "", version, setting};
}
template <class T>
CCardField<T> CardDWord(int32_t T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, EFieldWidth::dword32, def, "", version, setting};
}
template <class T>
CCardField<T> CardReal(float T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, EFieldWidth::real32, def, "", version, setting};
}
template <class T>
CCardField<T> CardText(std::string T::*member, const char* def = "", uint32_t version = 1,
                       bool setting = true) {
    return {member, EFieldWidth::text, 0.0, def, version, setting};
}
template <class T>
CCardField<T> CardTime(CTime T::*member, bool setting = true) {
    return {member, EFieldWidth::time, 0.0, "", 1, setting};
}

// The layout a card record of this stored version holds: a version above
// the current one is read as the current one, version 0 as version 1.
inline uint32_t CardFieldLayout(uint32_t version) {
    return version == 0 ? 1 : version;
}
