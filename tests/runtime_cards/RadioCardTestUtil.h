#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardPacketBuilder.h"

// A runtime card at a cage and slot, reset and linked to the program's card
// table as that table leaves it.
template <class R>
std::unique_ptr<R> MakeResetCard(uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<R>();
    card->SetCardTable(&TheCardTable());
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    card->ResetStatus();
    return card;
}

// The configuration block a card builds; a test failure when the card does
// not build it whole.
template <class R>
std::array<uint8_t, R::kConfigBlockSize> Block(const R& card) {
    std::array<uint8_t, R::kConfigBlockSize> block{};
    EXPECT_EQ(card.BuildConfigBlock(block), R::kConfigBlockSize);
    return block;
}

// The raised (R) and cleared (C) errors among the recorded calls.
inline std::vector<std::string> Errors(const CRecordingServices& services) {
    std::vector<std::string> errors;
    for (const auto& call : services.Calls()) {
        if (call[0] == 'R' || call[0] == 'C') {
            errors.push_back(call);
        }
    }
    return errors;
}
