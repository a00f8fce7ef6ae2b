#pragma once

#include <cstdint>
#include <string>

#include "model/functions/CEncoderFormatBase.h"

// The tone plans with fixed fields. Each block: DWORD 1 (not compared on
// load), its own fields in declaration order (a 32-bit flag as its low
// WORD), then the base block. Choice texts are in EncoderChoices.h.

// "1+1": code plan "MOT B" .. "GENERAL ALTERNATE" (28 plans).
class CEncoderFormat1Plus1 : public CEncoderFormatOf<CEncoderFormat1Plus1, ENCODER_FORMAT_1PLUS1> {
    DECLARE_SERIAL_CLASS(CEncoderFormat1Plus1)
public:
    explicit CEncoderFormat1Plus1(const CEncoderFormat1Plus1* source = nullptr);

    // Exactly three characters: the first worth 0 to 10 ('A' or 'a' is 10,
    // any other character counts by its distance from '0'), then two digits.
    bool IsValidCode(std::string& code) const override;

    void CopyOwnFields(const CEncoderFormat1Plus1& other);
    bool OwnFieldsEqual(const CEncoderFormat1Plus1& other) const;
    void SerializeOwnFields(CArchive& ar);

    uint16_t m_wGroupDiagonal = 0;  // "Group Call", "Diagonal 1st", "Diagonal 2nd", "Diagonal CDF"
    uint16_t m_wTiming = 0;         // "Timing (1/Gap/2/G) " choice, 0 to 8
};

// "2+2": code series A, B or Z.
class CEncoderFormat2Plus2 : public CEncoderFormatOf<CEncoderFormat2Plus2, ENCODER_FORMAT_2PLUS2> {
    DECLARE_SERIAL_CLASS(CEncoderFormat2Plus2)
public:
    explicit CEncoderFormat2Plus2(const CEncoderFormat2Plus2* source = nullptr);

    // Exactly four characters, each worth 0 to 11 ('A' or 'a' is 10, 'B' or
    // 'b' 11, any other character counts by its distance from '0').
    bool IsValidCode(std::string& code) const override;

    void CopyOwnFields(const CEncoderFormat2Plus2& other);
    bool OwnFieldsEqual(const CEncoderFormat2Plus2& other) const;
    void SerializeOwnFields(CArchive& ar);

    uint16_t m_wTiming = 0;      // "Timing(F1F2/F3F4/G) " choice, 0 or 1
    int32_t m_bDeEmphasize = 0;  // flag "De-emphasize "; archived as a WORD
};

// "5/6": tone series EIA, CCIR or ZVEI.
class CEncoderFormat56 : public CEncoderFormatOf<CEncoderFormat56, ENCODER_FORMAT_56> {
    DECLARE_SERIAL_CLASS(CEncoderFormat56)
public:
    explicit CEncoderFormat56(const CEncoderFormat56* source = nullptr);

    // Exactly five digits.
    bool IsValidCode(std::string& code) const override;

    void CopyOwnFields(const CEncoderFormat56& other);
    bool OwnFieldsEqual(const CEncoderFormat56& other) const;
    void SerializeOwnFields(CArchive& ar);

    uint16_t m_wPreambleDigit = 0;  // 0 "None", 1 to 10 the digits "0" to "9"
    int32_t m_bDualFunction = 0;    // flag "Dual Function"; archived as a WORD
    uint16_t m_wCycles = 1;         // 1 to 99
};

// "DTMF Live": digits sent as they are keyed; the code plan is not used.
class CEncoderFormatDTMFLive : public CEncoderFormatOf<CEncoderFormatDTMFLive, ENCODER_FORMAT_DTMF_LIVE> {
    DECLARE_SERIAL_CLASS(CEncoderFormatDTMFLive)
public:
    explicit CEncoderFormatDTMFLive(const CEncoderFormatDTMFLive* source = nullptr);

    void CopyOwnFields(const CEncoderFormatDTMFLive& other);
    bool OwnFieldsEqual(const CEncoderFormatDTMFLive& other) const;
    void SerializeOwnFields(CArchive& ar);

    uint16_t m_wMinDuration = 150;      // milliseconds, 0 to 1000
    uint16_t m_wMaxDuration = 7;        // seconds, 1 to 60
    uint16_t m_wInterDigitTimeout = 1;  // seconds, 1 to 10
};

// "DTMF Store": a stored digit string; code plan "Standard" or "Alternate".
class CEncoderFormatDTMFStore : public CEncoderFormatOf<CEncoderFormatDTMFStore, ENCODER_FORMAT_DTMF_STORE> {
    DECLARE_SERIAL_CLASS(CEncoderFormatDTMFStore)
public:
    explicit CEncoderFormatDTMFStore(const CEncoderFormatDTMFStore* source = nullptr);

    void CopyOwnFields(const CEncoderFormatDTMFStore& other);
    bool OwnFieldsEqual(const CEncoderFormatDTMFStore& other) const;
    void SerializeOwnFields(CArchive& ar);

    uint16_t m_wDuration = 150;  // milliseconds, 0 to 1000
    uint16_t m_wGap = 50;        // milliseconds, 0 to 1000
};

// "Rotary": dial pulses on a tone of 1500 or 2805 Hz (the code plan); no
// fields of its own.
class CEncoderFormatRotary : public CEncoderFormatOf<CEncoderFormatRotary, ENCODER_FORMAT_ROTARY> {
    DECLARE_SERIAL_CLASS(CEncoderFormatRotary)
public:
    explicit CEncoderFormatRotary(const CEncoderFormatRotary* source = nullptr);

    // Digits only, of any length.
    bool IsValidCode(std::string& code) const override;

    void CopyOwnFields(const CEncoderFormatRotary& /*other*/) {}
    bool OwnFieldsEqual(const CEncoderFormatRotary& /*other*/) const { return true; }
    void SerializeOwnFields(CArchive& /*ar*/) {}
};
