/*
 * Sets up a telephone line from the values its creator passes; the card pointer is stored and not
 * deleted here.
 */
#include "runtime/core/CPhoneLine.h"

#include <utility>

IMPLEMENT_RUNTIME_CLASS(CPhoneLine, CObject)

CPhoneLine::CPhoneLine(std::string name, int32_t lineIndex, CCardDef* card, int32_t lineType,
                       uint16_t cardIndex)
    : m_strName(std::move(name)),
      m_nLineIndex(lineIndex),
      m_pCard(card),
      m_nLineType(lineType),
      m_wCardIndex(cardIndex) {}

CPhoneLine::~CPhoneLine() = default;
