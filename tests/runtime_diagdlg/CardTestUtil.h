#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"

// A card reply to the own position 0x15 from `source`: header, then the
// payload.
inline std::vector<uint8_t> CardReply(uint16_t source, uint8_t opcode, uint8_t subType,
                                      const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> packet{0x00,
                                0x15,
                                static_cast<uint8_t>(source >> 8),
                                static_cast<uint8_t>(source),
                                opcode,
                                static_cast<uint8_t>(subType << 3),
                                static_cast<uint8_t>(payload.size())};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// A card reply in its slot and the message that tells the dialog, handed to
// the dialog at once.
inline void DeliverReply(QWidget& dialog, CDiagReplySlot& slot, uint32_t message, uint16_t source,
                         uint8_t opcode, uint8_t subType, std::vector<uint8_t> payload) {
    ASSERT_TRUE(slot.StorePacket(CardReply(source, opcode, subType, payload)));
    QCoreApplication::postEvent(&dialog, new CDiagWindowEvent(message, 0, source));
    QCoreApplication::sendPostedEvents(&dialog);
}

// The same reply as the background diagnostics hand it on: kept in the slot,
// and the message posted only to the window registered there at that moment.
inline void StoreAndTell(CDiagReplySlot& slot, uint32_t message, uint16_t source, uint8_t opcode,
                         uint8_t subType, std::vector<uint8_t> payload) {
    ASSERT_TRUE(slot.StorePacket(CardReply(source, opcode, subType, payload)));
    slot.PostToWindow([message](QObject* window) {
        QCoreApplication::postEvent(window, new CDiagWindowEvent(message, 0, 0));
    });
}

// The colour in the middle of a control as it draws itself.
inline QColor MiddlePixel(QWidget& control) {
    const QImage image = control.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline const QColor kResultGreen{0x00, 0xFF, 0x00};
inline const QColor kResultRed{0xFF, 0x00, 0x00};
inline const QColor kResultGrey{0xC0, 0xC0, 0xC0};
inline const QColor kResultYellow{0xFF, 0xFF, 0x00};
