#pragma once

#include <cstdint>
#include <string>

#include "platform/CObject.h"

class CCardDef;

// The key under which a telephone line is found: its line index (0 to 3)
// in bits 8 and up, the low 8 bits of its card's index below.
constexpr uint16_t MakeLineKey(int lineIndex, int cardIndex) {
    return static_cast<uint16_t>((lineIndex << 8) | (cardIndex & 0xFF));
}

// One telephone line of the rack: the single line of a TR-TEL card or one
// of the four lines of a QPL or QTI card. The card table creates and owns
// the line objects; the line refers to its runtime card object, which the
// card table's card map owns.
class CPhoneLine : public CObject {
    DECLARE_RUNTIME_CLASS(CPhoneLine)
public:
    CPhoneLine(std::string name, int32_t lineIndex, CCardDef* card, int32_t lineType, uint16_t cardIndex);
    ~CPhoneLine() override;

    CPhoneLine(const CPhoneLine&) = delete;
    CPhoneLine& operator=(const CPhoneLine&) = delete;

    const std::string& GetName() const { return m_strName; }
    int32_t GetLineIndex() const { return m_nLineIndex; }
    CCardDef* GetCard() const { return m_pCard; }
    // Card type code of the line's card: 8, 9 or 10.
    int32_t GetLineType() const { return m_nLineType; }
    uint16_t GetCardIndex() const { return m_wCardIndex; }
    // The line key of the line on its card.
    uint16_t GetLineAddress() const { return MakeLineKey(m_nLineIndex, m_wCardIndex); }

private:
    std::string m_strName;
    int32_t m_nLineIndex;
    CCardDef* m_pCard;
    int32_t m_nLineType;
    uint16_t m_wCardIndex;
};
