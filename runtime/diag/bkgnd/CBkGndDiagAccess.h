#pragma once

#include <cstdint>
#include <filesystem>

#include "runtime/core/device/CPacketSender.h"

class QObject;

// What the technician's dialogs ask of the background diagnostics: hold
// supervision back while a test or transfer runs, send the settings to every
// position, tell the thread of cards taken off and put on line, stop the
// audio bus test, and run a programming file transfer whose news go to a
// window; and the queue a dialog's packets take. The program's link fills
// it; without a thread every call does nothing.
class CBkGndDiagAccess {
public:
    virtual ~CBkGndDiagAccess() = default;

    virtual void SuspendSupervision() = 0;
    virtual void ResumeSupervision() = 0;
    virtual void RequestSettingsBroadcast() = 0;
    // A thread message (1038 to 1048); false when no thread takes it.
    virtual bool PostThreadMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;
    virtual void StopAudioBusTest() = 0;

    // Hands the packet to `sender` for the queue the thread's own packets
    // take, so that what a dialog sends and what the thread sends after it
    // (the settings it was asked to spread once a card is reset) leave in
    // the order they were made; two queues would race. Without a thread
    // the packet goes the sender's usual way.
    virtual int SendInTurn(CPacketSender& sender, const CCardPacket& packet) { return sender.Send(packet); }

    // The window that hears of program file information, transfer progress,
    // expansion and restarts (null: none).
    virtual void SetExchangeWindow(QObject* window) = 0;
    // Offers the file to the position at `destination`; its news go to `window`.
    virtual void StartFileSend(const std::filesystem::path& path, uint16_t destination, QObject* window) = 0;
    // Gives up the running transfer.
    virtual void ResetFileSend() = 0;
};

// No background diagnostics: nothing to hold back or tell.
class CNullBkGndDiagAccess final : public CBkGndDiagAccess {
public:
    void SuspendSupervision() override {}
    void ResumeSupervision() override {}
    void RequestSettingsBroadcast() override {}
    bool PostThreadMessage(uint32_t, uintptr_t, intptr_t) override { return false; }
    void StopAudioBusTest() override {}
    void SetExchangeWindow(QObject*) override {}
    void StartFileSend(const std::filesystem::path&, uint16_t, QObject*) override {}
    void ResetFileSend() override {}
};
