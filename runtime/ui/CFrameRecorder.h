#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/audio/CAlertSoundHost.h"
#include "runtime/core/device/CPacketSender.h"

class CAlertSoundPlayer;
class CAudioDevice;
class CNotificationHost;

// The main frame's sound output and internal recorder commands: the alert
// sounds (a bell, a timer, an input alarm, an emergency call, a ring) and
// the recorder's display, recording and playback commands. Sounds play
// through the recorder's output, so without a recorder that records in
// full duplex every sound is a beep. Main thread only; the device's done
// reports come back as "Playback Complete".
class CFrameRecorder final : public CAlertSoundHost {
public:
    // The sound card is `device` (the frame keeps an in-memory one until
    // the position has a real one); done reports are posted to `commands`;
    // `keepAlive` lets the windows run for a while.
    CFrameRecorder(std::unique_ptr<CAudioDevice> device, CNotificationHost& commands,
                   std::function<void(std::chrono::milliseconds)> keepAlive);
    ~CFrameRecorder() override;
    CFrameRecorder(const CFrameRecorder&) = delete;
    CFrameRecorder& operator=(const CFrameRecorder&) = delete;

    // 32874, the input alarm timer and the keys: sound 1 to 5, else the
    // error sound.
    void PlayAlertSound(int number);
    // Ends the sound playing (its end, exit, program mode).
    void StopAlertSound();
    bool IsSoundPlaying() const;
    // 32857-32870.
    void OnCommand(uint32_t id, intptr_t param);

    CAudioDevice& Device() { return *m_device; }

    // CAlertSoundHost
    void KeepAlive(std::chrono::milliseconds duration) override;
    void Beep() override;
    void ShowMessage(std::string_view text) override;

private:
    // Packets go through the position's sender as it is at the time of
    // sending.
    class CRuntimeSender final : public CPacketSender {
    public:
        int Send(const CCardPacket& packet, CKelvoThread* thread = nullptr) override {
            return SendCardPacket(packet, thread);
        }
    };

    void PlayLast(int kind);

    std::unique_ptr<CAudioDevice> m_device;
    std::function<void(std::chrono::milliseconds)> m_keepAlive;
    CRuntimeSender m_sender;
    std::unique_ptr<CAlertSoundPlayer> m_player;
};
