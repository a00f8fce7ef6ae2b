/*
 * Gives each encoder tone plan its own part of the common format: the settings it adds and, for
 * four plans, a check of a code's characters. The constructors pass the source to the base class
 * first and then, except for the rotary plan, copy the added settings. Copying, comparing and
 * archiving are separate methods that must list the same fields, so a new setting has to be added
 * to all three.
 */
#include "model/functions/EncoderFormats.h"

#include <algorithm>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a code character: 'A'/'a' 10, 'B'/'b' 11 where letters up to
// `highestLetter` count, any other character its distance from '0'.
int CodeCharValue(char c, char highestLetter) {
    // Lower case is folded first, so 'a' and 'A' both give 10.
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper >= 'A' && upper <= highestLetter) {
        return 10 + (upper - 'A');
    }
    // A letter above the limit also lands here and gets a value too large for the callers' ranges:
    // with limit 'A', 'B' gives 66 - 48 = 18. The cast keeps bytes from 0x80 up positive, so they
    // come out as 80 or more.
    return static_cast<unsigned char>(c) - '0';
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

IMPLEMENT_SERIAL_CLASS(CEncoderFormat1Plus1, CEncoderFormatBase, 0)
IMPLEMENT_SERIAL_CLASS(CEncoderFormat2Plus2, CEncoderFormatBase, 0)
IMPLEMENT_SERIAL_CLASS(CEncoderFormat56, CEncoderFormatBase, 0)
IMPLEMENT_SERIAL_CLASS(CEncoderFormatDTMFLive, CEncoderFormatBase, 0)
IMPLEMENT_SERIAL_CLASS(CEncoderFormatDTMFStore, CEncoderFormatBase, 0)
IMPLEMENT_SERIAL_CLASS(CEncoderFormatRotary, CEncoderFormatBase, 0)

// "1+1"

CEncoderFormat1Plus1::CEncoderFormat1Plus1(const CEncoderFormat1Plus1* source) : CEncoderFormatOf(source) {
    // The source may be null; the added settings then keep their initial values.
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

// Three characters, where just the first may be the letter A: "A12" passes, "1A2" and "B12" fail.
// The size test comes first so that the indexing stays within the string.
bool CEncoderFormat1Plus1::IsValidCode(std::string& code) const {
    return code.size() == 3 && InRange(CodeCharValue(code[0], 'A'), 0, 10) && IsDigit(code[1]) &&
           IsDigit(code[2]);
}

void CEncoderFormat1Plus1::CopyOwnFields(const CEncoderFormat1Plus1& other) {
    m_wGroupDiagonal = other.m_wGroupDiagonal;
    m_wTiming = other.m_wTiming;
}

bool CEncoderFormat1Plus1::OwnFieldsEqual(const CEncoderFormat1Plus1& other) const {
    return m_wGroupDiagonal == other.m_wGroupDiagonal && m_wTiming == other.m_wTiming;
}

// The same sequence serves loading and saving, so swapping the two calls would exchange the values
// of records already stored.
void CEncoderFormat1Plus1::SerializeOwnFields(CArchive& ar) {
    Exchange(ar, m_wGroupDiagonal);
    Exchange(ar, m_wTiming);
}

// "2+2"

CEncoderFormat2Plus2::CEncoderFormat2Plus2(const CEncoderFormat2Plus2* source) : CEncoderFormatOf(source) {
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

// Four characters, and A and B are allowed in each place: "0B1a" passes with values 0, 11, 1 and
// 10, while "012C" fails because C gives 19.
bool CEncoderFormat2Plus2::IsValidCode(std::string& code) const {
    return code.size() == 4 && std::all_of(code.begin(), code.end(),
                                           [](char c) { return InRange(CodeCharValue(c, 'B'), 0, 11); });
}

void CEncoderFormat2Plus2::CopyOwnFields(const CEncoderFormat2Plus2& other) {
    m_wTiming = other.m_wTiming;
    m_bDeEmphasize = other.m_bDeEmphasize;
}

bool CEncoderFormat2Plus2::OwnFieldsEqual(const CEncoderFormat2Plus2& other) const {
    return m_wTiming == other.m_wTiming && m_bDeEmphasize == other.m_bDeEmphasize;
}

void CEncoderFormat2Plus2::SerializeOwnFields(CArchive& ar) {
    Exchange(ar, m_wTiming);
    // The flag is archived as a WORD, so a change to the member's type must not change the record.
    ExchangeAsWord(ar, m_bDeEmphasize);
}

// "5/6"

CEncoderFormat56::CEncoderFormat56(const CEncoderFormat56* source) : CEncoderFormatOf(source) {
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

// Exactly five digits; letters are refused in every place, so "12345" passes and "1234A" fails.
bool CEncoderFormat56::IsValidCode(std::string& code) const {
    return code.size() == 5 && std::all_of(code.begin(), code.end(), IsDigit);
}

void CEncoderFormat56::CopyOwnFields(const CEncoderFormat56& other) {
    m_wPreambleDigit = other.m_wPreambleDigit;
    m_bDualFunction = other.m_bDualFunction;
    m_wCycles = other.m_wCycles;
}

// Compares the three settings this plan adds; a field left out here would let two different
// formats count as equal.
bool CEncoderFormat56::OwnFieldsEqual(const CEncoderFormat56& other) const {
    return m_wPreambleDigit == other.m_wPreambleDigit && m_bDualFunction == other.m_bDualFunction &&
           m_wCycles == other.m_wCycles;
}

// The flag lies between two plain fields, so its archived width also fixes where the cycle count
// is read.
void CEncoderFormat56::SerializeOwnFields(CArchive& ar) {
    Exchange(ar, m_wPreambleDigit);
    ExchangeAsWord(ar, m_bDualFunction);
    Exchange(ar, m_wCycles);
}

// "DTMF Live"

CEncoderFormatDTMFLive::CEncoderFormatDTMFLive(const CEncoderFormatDTMFLive* source)
    : CEncoderFormatOf(source) {
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

void CEncoderFormatDTMFLive::CopyOwnFields(const CEncoderFormatDTMFLive& other) {
    m_wMinDuration = other.m_wMinDuration;
    m_wMaxDuration = other.m_wMaxDuration;
    m_wInterDigitTimeout = other.m_wInterDigitTimeout;
}

bool CEncoderFormatDTMFLive::OwnFieldsEqual(const CEncoderFormatDTMFLive& other) const {
    return m_wMinDuration == other.m_wMinDuration && m_wMaxDuration == other.m_wMaxDuration &&
           m_wInterDigitTimeout == other.m_wInterDigitTimeout;
}

// Minimum, maximum and time-out are passed through as they are; their order relative to each other
// is not checked here.
void CEncoderFormatDTMFLive::SerializeOwnFields(CArchive& ar) {
    Exchange(ar, m_wMinDuration);
    Exchange(ar, m_wMaxDuration);
    Exchange(ar, m_wInterDigitTimeout);
}

// "DTMF Store"

CEncoderFormatDTMFStore::CEncoderFormatDTMFStore(const CEncoderFormatDTMFStore* source)
    : CEncoderFormatOf(source) {
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

void CEncoderFormatDTMFStore::CopyOwnFields(const CEncoderFormatDTMFStore& other) {
    m_wDuration = other.m_wDuration;
    m_wGap = other.m_wGap;
}

bool CEncoderFormatDTMFStore::OwnFieldsEqual(const CEncoderFormatDTMFStore& other) const {
    return m_wDuration == other.m_wDuration && m_wGap == other.m_wGap;
}

// Duration comes before gap in the record, and loading relies on the same order.
void CEncoderFormatDTMFStore::SerializeOwnFields(CArchive& ar) {
    Exchange(ar, m_wDuration);
    Exchange(ar, m_wGap);
}

// "Rotary"

CEncoderFormatRotary::CEncoderFormatRotary(const CEncoderFormatRotary* source) : CEncoderFormatOf(source) {}

// No length is checked, and an empty code passes because all_of is true when there are no
// characters.
bool CEncoderFormatRotary::IsValidCode(std::string& code) const {
    return std::all_of(code.begin(), code.end(), IsDigit);
}
