#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/FunctionFactory.h"
#include "model/cards/CSpkrOptionData.h"
#include "runtime/keys/core/CRtFunction.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTestKeyView.h"

// A key on a test view with its handler made by the factory.
struct CTestKey {
    CTestKeyView* view = nullptr;
    std::unique_ptr<CRtFunction> function;

    template <class H>
    H* Handler() const {
        return dynamic_cast<H*>(function->GetHandler());
    }
    // The press flow's two steps; 0 when the handler refused the event.
    int Event(int event, int value = 0) const {
        CKeyPressHndlr* handler = function->GetHandler();
        if (handler->CanPress(event) == 0) {
            return 0;
        }
        return handler->OnKey(view, event, nullptr, value);
    }
};

// The own position 0x34 ("Console", cage 3 slot 4) with the packets sent.
class CAudioKeyTest : public CKeyHandlerTest {
protected:
    // A key of the function type on a test view; `set` fills the function
    // object before the handler is made.
    template <class D = CData, class Set>
    CTestKey MakeKey(uint16_t type, Set set, int behaviour = 1) {
        std::unique_ptr<CData> data = CreateFunctionObject(type);
        if (auto* typed = dynamic_cast<D*>(data.get())) {
            set(*typed);
        }
        auto view = std::make_unique<CTestKeyView>(std::move(data), behaviour);
        CTestKey key;
        key.view = view.get();
        key.function = std::make_unique<CRtFunction>(std::move(view));
        key.function->CreateHandler(0);
        return key;
    }
    CTestKey MakeKey(uint16_t type, int behaviour = 1) {
        return MakeKey(
            type, [](CData&) {}, behaviour);
    }

    // Speaker options on a PIC definition (before Build).
    static void SetSpeaker(CPicInfo& pic, int speaker, int16_t control, int16_t minimum = 0,
                           int16_t maximum = 100) {
        auto options = std::make_unique<CSpkrOptionData>();
        options->m_nControl = control;
        options->m_nMinVolume = minimum;
        options->m_nMaxVolume = maximum;
        pic.m_podInfo.m_speakers[static_cast<uint16_t>(speaker)] = std::move(options);
    }

    std::vector<std::vector<uint8_t>> TakePackets() {
        std::vector<std::vector<uint8_t>> packets = std::move(m_tx.m_packets);
        m_tx.m_packets.clear();
        return packets;
    }

    CClockGuard m_clock{50000};
    CCapturingTxThread m_tx;
};

using Bytes = std::vector<uint8_t>;
