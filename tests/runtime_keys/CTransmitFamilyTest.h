#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTestKeyView.h"

// The later key parts as the transmit keys see them: "T1" / "T0" for a
// transmit told to the telephone lines, "Hide" for a pop-up hidden; the
// lines' answers are what the test sets.
class CRecordingKeyFamilyHost : public CKeyFamilyHost {
public:
    CRecordingKeyFamilyHost() { InstallKeyFamilyHost(this); }
    ~CRecordingKeyFamilyHost() override { InstallKeyFamilyHost(nullptr); }
    CRecordingKeyFamilyHost(const CRecordingKeyFamilyHost&) = delete;
    CRecordingKeyFamilyHost& operator=(const CRecordingKeyFamilyHost&) = delete;

    int OnTransmitKey(int keyFlag) override {
        m_calls.push_back(keyFlag != 0 ? "T1" : "T0");
        return 0;
    }
    bool HasLinesOnline() override { return m_linesOnline; }
    bool IsBargeInActive() override { return m_bargeIn; }
    void HidePopupScreen(CRtFunction* /*key*/) override { m_calls.emplace_back("Hide"); }

    std::vector<std::string> m_calls;
    bool m_linesOnline = false;
    bool m_bargeIn = false;
};

// The rack of the transmit family tests: this position's PIC at 0x34 with
// audio slot 5, TRCs at 0x12 and 0x14 and a TRI at 0x13; the packets sent
// are captured.
class CTransmitFamilyTest : public CKeyHandlerTest {
protected:
    static constexpr uint16_t kTrc = 0x12;
    static constexpr uint16_t kTri = 0x13;
    static constexpr uint16_t kTrc2 = 0x14;
    static constexpr uint8_t kAudioSlot = 5;

    CTransmitFamilyTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 1, 2);
        AddCard<CTriInfo>("Police", 1, 3);
        AddCard<CTrcInfo>("Ems", 1, 4);
        Build();
        Card(kOwnAddress)->SetAudioSlots(0, kAudioSlot, 0, 0);
    }

    CRtTrcInfo& Trc(uint16_t index = kTrc) { return *dynamic_cast<CRtTrcInfo*>(Card(index)); }

    // A key of the function data's type with its handler made by the
    // handler factory.
    struct Key {
        std::unique_ptr<CRtFunction> function;
        CTestKeyView* view = nullptr;
        template <class H>
        H* Handler() const {
            return dynamic_cast<H*>(function->GetHandler());
        }
    };
    static Key MakeKey(std::unique_ptr<CData> data, int behaviourKind = 2) {
        Key key;
        auto view = std::make_unique<CTestKeyView>(std::move(data), behaviourKind);
        key.view = view.get();
        key.function = std::make_unique<CRtFunction>(std::move(view));
        key.function->CreateHandler(0);
        return key;
    }
    template <class D>
    static std::unique_ptr<D> Bound(uint16_t kind, uint16_t cage = 1, uint16_t slot = 2) {
        auto data = std::make_unique<D>();
        data->m_wBindingKind = kind;
        data->m_card.m_wCage = cage;
        data->m_card.m_wSlot = slot;
        return data;
    }

    // An event as the screen view delivers it: asked, then handed over.
    static int Event(const Key& key, int event) { return RunKeyPressFlow(*key.function, event, nullptr); }

    std::vector<std::vector<uint8_t>> Sent() { return std::exchange(m_tx.m_packets, {}); }

    // The card's busy report for the channel (busy type, busy or idle, the
    // position it names), then the main frame's "Channel Busy".
    void ReportBusy(uint8_t type, bool busy, uint16_t source, uint16_t channel = kTrc) {
        const std::vector<uint8_t> report{0x00,
                                          0x34,
                                          0x00,
                                          static_cast<uint8_t>(channel),
                                          0x21,
                                          static_cast<uint8_t>(busy ? 0x08 : 0x00),
                                          0x04,
                                          type,
                                          static_cast<uint8_t>(source >> 8),
                                          static_cast<uint8_t>(source),
                                          0};
        Trc(channel).TakeBusyStatus(report);
        CTransmitBaseHndlr::UpdateChannelTransmitState(channel);
    }
    CTrcTransmitState TransmitState(uint16_t channel = kTrc) { return Trc(channel).GetTransmitState(); }

    CClockGuard m_clock{100000};
    CRecordingKeyFamilyHost m_familyHost;
    CCapturingTxThread m_tx;
};

using Bytes = std::vector<uint8_t>;
