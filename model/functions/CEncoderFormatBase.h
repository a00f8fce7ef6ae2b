#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/CEncoderTarget.h"
#include "model/functions/FunctionArchive.h"
#include "platform/CObject.h"

class CFunctionHndlr;

// Format codes of the paging formats (index into EncoderFormatNames()).
enum EncoderFormatCode : uint16_t {
    ENCODER_FORMAT_1PLUS1 = 0,
    ENCODER_FORMAT_2PLUS2 = 1,
    ENCODER_FORMAT_56 = 2,
    ENCODER_FORMAT_DTMF_LIVE = 3,
    ENCODER_FORMAT_DTMF_STORE = 4,
    ENCODER_FORMAT_ROTARY = 5,
    ENCODER_FORMAT_CUSTOM = 6,
    ENCODER_FORMAT_PLAIN = 7,  // a plain CEncoderFormatBase
};

// A paging format: how a call code becomes tones. The tone plans derive from
// it; a format is always stored inside its owner as an object record.
//
// Base block (14 bytes): DWORD version 1 (not compared on load), WORD code
// plan, WORD talk delay, float level, WORD format code. A load takes the
// stored format code over, whatever the class.
class CEncoderFormatBase : public CObject {
    DECLARE_SERIAL_CLASS(CEncoderFormatBase)
public:
    // A plain format (format code 7), as created by class name.
    CEncoderFormatBase();
    CEncoderFormatBase(const CEncoderFormatBase&) = delete;
    CEncoderFormatBase& operator=(const CEncoderFormatBase&) = delete;

    // A new object of this object's own class copied from it.
    virtual std::unique_ptr<CEncoderFormatBase> Clone() const;
    // True when both describe the same call tones: the base compares format
    // code, code plan, talk delay and level; a tone plan also its own fields
    // and is equal only to a format of its own class.
    virtual bool IsEqual(const CEncoderFormatBase& other) const;
    // True when the call code can be sent in this format; the base accepts
    // every text. A format may normalise the code (the custom format, whose
    // tones are fixed, empties it).
    virtual bool IsValidCode(std::string& code) const;
    // Builds the card packet that sends the call, or aims the one built
    // last at a target as `step` says (see CEncoderPacketBuilder); the base
    // builds nothing and returns false.
    virtual bool BuildPacket(CFunctionHndlr& handler, const std::string& code, const CEncoderTarget& target,
                             int step) const;

    // Copies the four base fields.
    CEncoderFormatBase& CopyBaseFrom(const CEncoderFormatBase& other);

    // The base block alone (a plain format has nothing else).
    void Serialize(CArchive& ar) override;

    uint16_t m_wCodePlan = 0;   // the tone table; choices depend on the format
    uint16_t m_wTalkDelay = 0;  // 0 "No delay", 1 to 10 seconds
    float m_fLevel = 0.0f;      // dBm, -35 to 0
    uint16_t m_wFormatCode;     // EncoderFormatCode

protected:
    // The base part of a tone plan: its format code, then with a source a
    // copy of the source's base fields (its format code included).
    CEncoderFormatBase(uint16_t formatCode, const CEncoderFormatBase* source);

    void SerializeBase(CArchive& ar);
    bool BaseFieldsEqual(const CEncoderFormatBase& other) const;
    // Hands the packet to the installed paging runtime.
    bool BuildWithPagingRuntime(CFunctionHndlr& handler, const std::string& code,
                                const CEncoderTarget& target, int step) const;
};

// What every tone plan shares: cloning, comparison with a format of its own
// class, copying, the archive frame (DWORD 1, own fields, base block) and
// packet building through the paging runtime. `Derived` supplies
// CopyOwnFields, OwnFieldsEqual and SerializeOwnFields.
template <class Derived, uint16_t formatCode>
class CEncoderFormatOf : public CEncoderFormatBase {
public:
    std::unique_ptr<CEncoderFormatBase> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived*>(this));
    }

    bool IsEqual(const CEncoderFormatBase& other) const override {
        const Derived* same = DynamicDowncast<Derived>(&other);
        return same != nullptr && BaseFieldsEqual(*same) &&
               static_cast<const Derived*>(this)->OwnFieldsEqual(*same);
    }

    bool BuildPacket(CFunctionHndlr& handler, const std::string& code, const CEncoderTarget& target,
                     int step) const override {
        return BuildWithPagingRuntime(handler, code, target, step);
    }

    // Copies the base fields and the own fields; nothing when `other` is
    // this object.
    Derived& CopyFrom(const Derived& other) {
        Derived& self = static_cast<Derived&>(*this);
        if (&other != &self) {
            CopyBaseFrom(other);
            self.CopyOwnFields(other);
        }
        return self;
    }

    void Serialize(CArchive& ar) override;

protected:
    explicit CEncoderFormatOf(const CEncoderFormatBase* source) : CEncoderFormatBase(formatCode, source) {}
};

template <class Derived, uint16_t formatCode>
void CEncoderFormatOf<Derived, formatCode>::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    static_cast<Derived*>(this)->SerializeOwnFields(ar);
    SerializeBase(ar);
}
