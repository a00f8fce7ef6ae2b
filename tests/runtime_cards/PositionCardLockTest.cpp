/*
 * Runs the self-test, status and presence checks of three kinds of runtime card and proves that
 * none of them calls out while its card is locked. Each step is a card paired with a function. The
 * loop resets the card when it changes, hands it a self-test report, points the probe at it and
 * runs the step. The recorded calls are examined at the end, to be sure that the checks did report
 * something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "tests/runtime_cards/PositionCardTest.h"
#include "tests/support/CCardLockProbe.h"

// Neither the error log nor the poster is reached with the card locked.
TEST_F(PositionCardTest, CardLockIsFreeWhileCallingOut) {
    // Cage 1 and slot 2 correspond to the own address 0x12 set below. The definition has to be
    // added and its options set before the table is built.
    CPicInfo* own = AddCard<CPicInfo>("Position 1", 1, 2);
    own->m_podInfo.GetSpkrOption(7)->m_nControl = CSpkrOptionData::kControlScreen;
    own->m_podInfo.GetSpkrOption(12)->m_nControl = CSpkrOptionData::kControlScreen;
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x12);
    ThePositionState().SetTemporaryScp();
    ThePositionState().SetDamPresent(1, 1);

    CRtPicInfo pic;
    CRtAdcInfo adc;
    CRtLocalCicInfo cic;
    // These cards are local objects that the table did not create, so each must be linked to it by
    // hand before a check looks anything up.
    for (CCardTableLink* card : std::initializer_list<CCardTableLink*>{&pic, &adc, &cic}) {
        card->SetCardTable(&TheCardTable());
    }
    CCardLockProbe probe(m_log);

    const auto selfTest = SelfTestReport(0x00, 0x00);
    const std::vector<std::pair<CRtCardDef*, std::function<void(CRtCardDef&)>>> steps = {
        {&pic, [&](CRtCardDef& c) { c.CheckSelfTest(&m_log, 37, kCardTypePic); }},
        {&pic,
         [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 37, kCardTypePic, StatusReport(0x01, 0x14)); }},
        {&pic, [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 37, kCardTypePic, StatusReport(0, 0)); }},
        {&adc, [&](CRtCardDef& c) { c.CheckSelfTest(&m_log, 3, kCardTypeAdc); }},
        {&adc,
         [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 3, kCardTypeAdc, StatusReport(0x01, 0x04)); }},
        {&adc, [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 3, kCardTypeAdc, StatusReport(0, 0)); }},
        {&cic, [&](CRtCardDef& c) { c.CheckSelfTest(&m_log, 0xFFFE, kCardTypeCic); }},
        {&cic, [&](CRtCardDef&) { cic.CheckDamPresence(&m_log, 0xFFFE); }},
        {&cic, [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 0, kCardTypeCic, StatusReport(0x0D, 0)); }},
        {&cic, [&](CRtCardDef& c) { c.CheckStatusChange(&m_log, 0, kCardTypeCic, StatusReport(0, 0)); }},
        {&cic,
         [&](CRtCardDef& c) {
             // The cam setting, self-test, raised status and cleared status share one step, so the
             // second byte 0x3C is raised and cleared again with no new self-test report between.
             cic.SetCam(1);
             c.CheckSelfTest(&m_log, 0xFFFE, kCardTypeCic);
             c.CheckStatusChange(&m_log, 0, kCardTypeCic, StatusReport(0, 0x3C));
             c.CheckStatusChange(&m_log, 0, kCardTypeCic, StatusReport(0, 0));
         }},
    };
    // Each card is reset before its first step only, so that the steps with
    // status bytes 0 clear what the step before raised.
    const CRtCardDef* previous = nullptr;
    for (const auto& [card, step] : steps) {
        // Only the step just before is compared, so the steps of one card must stay next to each
        // other; a card that came up again later would be reset and lose its raised errors.
        if (card != previous) {
            card->ResetStatus();
            previous = card;
        }
        card->TakeStatus(selfTest);
        // The probe has to watch the card before the step runs, or the calls would be checked
        // against the card of an earlier step.
        probe.Watch(card);
        step(*card);
    }
    // Guards the next check, which would also pass if the steps made no calls.
    EXPECT_GT(m_log.Calls().size(), 20u);
    EXPECT_EQ(probe.LockedCalls(), 0);
    // The steps with status bytes 0 cleared what was raised before them.
    const std::vector<std::string> calls = m_log.Calls();
    // The number after the @ is the card number: 37 and 3 as passed to the steps, and 65534 is
    // 0xFFFE.
    for (const char* cleared : {"R409@37", "C210@37", "C210@3", "C120@65534"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), cleared), calls.end()) << cleared;
    }
}
