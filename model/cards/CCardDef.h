#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CCardData.h"
#include "model/cards/CFreqInfo.h"
#include "model/cards/CRtCardDef.h"
#include "platform/CTime.h"

class CCardNameLookup;

// Card type codes.
enum ECardType : int32_t {
    kCardTypeTrc = 1,
    kCardTypePic = 2,
    kCardTypeTri = 3,
    kCardTypeCic = 4,
    kCardTypeAdc = 5,
    kCardTypeTriEfj = 6,
    kCardTypeTrcEfj = 7,
    kCardTypeTrTel = 8,
    kCardTypeQpl = 9,
    kCardTypeQti = 10,
};

// Base of the card definitions kept by name in the system map: the card
// reference, the comment of the card's one line, the time stamp that
// together with the reference identifies the definition, and the frequency
// list (filled by the TRC only). The runtime state of the card comes from
// CRtCardDef and is never archived.
//
// Block: DWORD version 1 (any value read as 1), comment, time stamp, the
// card reference block, then the frequency list (count, then each
// CFreqInfo as an object record). Every card class writes its own version
// and fields first, then this block.
//
// Lines: a multi-line card (TRI, QPL, QTI) numbers its lines from 1; line 0
// means the first line.
class CCardDef : public CRtCardDef {
    DECLARE_SERIAL_CLASS(CCardDef)
public:
    // Format of the time stamps that ListLineTimes gives.
    static constexpr const char* kLineTimeFormat = "%m/%d/%y %I:%M %p";

    CCardDef();
    explicit CCardDef(int32_t cardType);
    ~CCardDef() override;

    void Serialize(CArchive& ar) override;

    // A new definition of the same class holding a copy of this one; null
    // when it cannot be allocated.
    virtual std::unique_ptr<CCardDef> Clone() const;
    // The base settings (time stamp, frequency list), then the comment and
    // the card reference of the source.
    CCardDef& CopyCommonFrom(const CCardDef& source);
    // 1 when the time stamps and the card references are equal.
    int IsEqual(const CCardDef& other) const;

    // The definition's name in a card cage map (the program's when none is
    // given); empty when the map holds no equal definition.
    virtual std::string GetLineName(int line, const CCardNameLookup* map = nullptr) const;
    virtual void SetLineName(const std::string& name, int line);
    virtual std::string GetLineComment(int line) const;
    virtual void SetLineComment(const std::string& comment, int line);
    virtual CTime GetLineTime(int line) const;
    virtual void SetLineTime(CTime time, int line);
    // Append one entry per line, in line order; return the number appended.
    virtual int ListLineNames(std::vector<std::string>& list) const;
    virtual int ListLineComments(std::vector<std::string>& list) const;
    virtual int ListLineTimes(std::vector<std::string>& list) const;
    virtual std::string GetBackupName() const;
    virtual void SetBackupName(const std::string& name);
    // Copies the settings of a source of the same class (for a line, where
    // the card has several); nothing for a null source or another class.
    // The base takes the source's time stamp and copies of its frequencies.
    virtual void CopySettingsFrom(const CCardDef* source, int line);

    int32_t GetCardType() const { return m_card.m_nCardType; }
    void SetCardType(int32_t code) { m_card.m_nCardType = code; }

    CCardData m_card;
    std::string m_strComment;
    CTime m_time;
    std::vector<std::unique_ptr<CFreqInfo>> m_freqList;

protected:
    uint16_t GetOwnLocation() const override;
    intptr_t GetNotifyParam() const override;

    // A new T copied from the source with T::CopyFrom; null when memory runs out.
    template <class T>
    static std::unique_ptr<CCardDef> CloneAs(const T& source) {
        try {
            auto copy = std::make_unique<T>();
            copy->CopyFrom(source);
            return copy;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};
