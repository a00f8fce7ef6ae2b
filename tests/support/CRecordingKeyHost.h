#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "tests/support/CCallLog.h"
#include "tests/support/CPositionRuntimeGuard.h"

// A recording stand-in for the key handler layer. Notifications are kept in
// order as short texts: "H9:3,5" for NotifyHandlers (type 9, values 3 and
// 5), "E161@5:0,16777217" for NotifyByResource (event 161 on resource 5,
// values 0 and 16777217), "T5" for UpdateChannelTransmitState (5); a source
// pointer is recorded as "+src" after the values when it is not null;
// "VDefaults", "VCapture:1", "VApply:0" and "VSelections" for the volume
// item operations (which leave the item as it is, except that the defaults
// mark speaker 0 with the test's default volume). The
// queries answer what the test set. Installing it replaces the program's
// services until it goes.
class CRecordingKeyHost : public CKeyHandlerHost, public CCallLog {
public:
    CRecordingKeyHost() = default;
    CRecordingKeyHost(const CRecordingKeyHost&) = delete;
    CRecordingKeyHost& operator=(const CRecordingKeyHost&) = delete;

    intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) override {
        Record("H" + std::to_string(functionType) + ":" + Values(first, second, source));
        return 0;
    }
    void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                          const void* source) override {
        Record("E" + std::to_string(event) + "@" + std::to_string(resource & 0xFFFF) + ":" +
               Values(first, second, source));
    }
    std::optional<std::string> FindAssignableChannelCaption(uint16_t channelValue) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto found = m_captions.find(channelValue);
        if (found == m_captions.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    uint16_t GetSelectedAssignablePosition() override { return m_selectedPosition; }
    char GetPositionLetter() override { return m_positionLetter; }
    void UpdateChannelTransmitState(uint32_t statusValue) override {
        Record("T" + std::to_string(statusValue));
    }
    void SetVolumeDefaults(CVolumeMacroItem& item) override {
        item.m_speakerVolumes[0] = m_defaultVolume;
        Record("VDefaults");
    }
    void CaptureCurrentVolumes(CVolumeMacroItem& /*item*/, int withChannels) override {
        Record("VCapture:" + std::to_string(withChannels));
    }
    void ApplyVolumes(CVolumeMacroItem& /*item*/, int allSpeakers) override {
        Record("VApply:" + std::to_string(allSpeakers));
    }
    void ApplyVolumeSelections(CVolumeMacroItem& /*item*/) override { Record("VSelections"); }

    void SetCaption(uint16_t channelValue, std::string caption) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_captions[channelValue] = std::move(caption);
    }
    void SetSelectedPosition(uint16_t address) { m_selectedPosition = address; }
    void SetPositionLetter(char letter) { m_positionLetter = letter; }
    void SetDefaultVolume(uint8_t volume) { m_defaultVolume = volume; }

private:
    static std::string Values(intptr_t first, intptr_t second, const void* source) {
        return std::to_string(first) + "," + std::to_string(second) + (source == nullptr ? "" : "+src");
    }

    mutable std::mutex m_mutex;
    std::map<uint16_t, std::string> m_captions;
    uint16_t m_selectedPosition = 0xFFFF;
    char m_positionLetter = 0;
    uint8_t m_defaultVolume = 50;
    // Last, so the services are removed before anything else goes.
    CKeyHandlerHostGuard m_installed{this};
};
