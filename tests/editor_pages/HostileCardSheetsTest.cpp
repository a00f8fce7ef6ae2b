// The TRI-EFJ, TRC-EFJ, QPL and QTI sheets on cards as a damaged or hostile
// system map may hold them: values no page accepts, names of cards that are
// not there or of the wrong kind, texts far longer than a control takes.
// Every page opens; a value out of its range, or no number at all, is
// refused with the page's message and stays as it was; Cancel writes
// nothing.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/cards/CQplSetupSheet.h"
#include "editor/pages/cards/CQtiSetupSheet.h"
#include "editor/pages/cards/CTrcEfjSetupSheet.h"
#include "editor/pages/cards/CTriEfjSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace hostile_card_sheets_test {

using page_messages::IntegerOutOfRange;
using page_messages::NotANumber;
using page_messages::NumberOutOfRange;
using page_messages::TextTooLong;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kHugeDword = 0xFFFFFFFF;

// One hostile value: what it does to the card, the page that shows it, the message that refuses it, and
// whether the card still holds it.
template <class TCard>
struct CHostileValue {
    const char* what;
    std::function<void(TCard&)> spoil;
    int page;
    std::string message;
    std::function<bool(const TCard&)> kept;
};

// Opens the sheet on the spoilt card at the page of the value; OK is
// refused with the value's message, the sheet stays open and the card keeps
// the value; then Cancel, which writes no file.
template <class TSheet, class TCard>
class CHostileSheetTest : public CCardSheetTest<TSheet> {
protected:
    // A four-line card at slot 2 of cage 1, named after its first line.
    void AddLineCard(const std::string& name) {
        this->AddCard(name, TCard().GetCardType(), 1, 2);
        for (int line = 1; line <= 4; ++line) {
            this->template Card<TCard>(name)->SetLineName(line == 1 ? name : name + std::to_string(line),
                                                          line);
        }
    }
    void ExpectRefused(const std::string& name, const CHostileValue<TCard>& value) {
        SCOPED_TRACE(value.what);
        value.spoil(*this->template Card<TCard>(name));
        this->Open(name);
        this->Show(value.page);
        this->m_boxes->SetNextAnswer(IDOK);
        this->m_sheet->OkButton()->click();
        EXPECT_TRUE(this->m_sheet->isVisible());
        EXPECT_EQ(this->TakeMessages(), std::vector<std::string>{value.message});
        EXPECT_TRUE(value.kept(*this->template Work<TCard>(name)));
        this->m_sheet->CancelButton()->click();
        EXPECT_FALSE(std::filesystem::exists(CQelMap::SystemMapPath()));
    }
};

using HostileQplSheet = CHostileSheetTest<CQplSetupSheet, CQplInfo>;
using HostileQtiSheet = CHostileSheetTest<CQtiSetupSheet, CQtiInfo>;
using HostileTriEfjSheet = CHostileSheetTest<CTriEfjSetupSheet, CTriEfjInfo>;
using HostileTrcEfjSheet = CHostileSheetTest<CTrcEfjSetupSheet, CTrcEfjInfo>;

enum EQplPage { kQplDialingPage = 2, kQplLevelsPage = 3, kQplMiscPage = 4 };
enum EQtiPage { kQtiLevelsPage = 2, kQtiDialingPage = 3 };
enum EEfjPage { kEfjSettingsPage = 1 };

const CQplLineInfo& QplLine(const CQplInfo& card) {
    return *card.GetLineInfo(1);
}
CQplLineInfo& QplLine(CQplInfo& card) {
    return *card.GetLineInfo(1);
}
const CQtiLineInfo& QtiLine(const CQtiInfo& card) {
    return *card.GetLineInfo(1);
}
CQtiLineInfo& QtiLine(CQtiInfo& card) {
    return *card.GetLineInfo(1);
}

TEST_F(HostileQplSheet, ValuesOutsideTheirRangesAreRefusedAndKept) {
    const std::string longPrefix(300, '9');
    const CHostileValue<CQplInfo> values[] = {
        {"digit duration", [](CQplInfo& c) { QplLine(c).m_nDigitDuration = -1; }, kQplDialingPage,
         IntegerOutOfRange(50, 1000), [](const CQplInfo& c) { return QplLine(c).m_nDigitDuration == -1; }},
        {"prefix", [&](CQplInfo& c) { QplLine(c).m_strDialingPrefix = longPrefix; }, kQplDialingPage,
         TextTooLong(15), [&](const CQplInfo& c) { return QplLine(c).m_strDialingPrefix == longPrefix; }},
        {"flash interval", [](CQplInfo& c) { QplLine(c).m_nFlashInterval = INT32_MIN; }, kQplDialingPage,
         IntegerOutOfRange(50, 2000),
         [](const CQplInfo& c) { return QplLine(c).m_nFlashInterval == INT32_MIN; }},
        {"dialing level", [](CQplInfo& c) { QplLine(c).m_fDialingAudioLevel = 1e30F; }, kQplDialingPage,
         NumberOutOfRange(-35, 0),
         [](const CQplInfo& c) { return QplLine(c).m_fDialingAudioLevel == 1e30F; }},
        {"receive level", [](CQplInfo& c) { QplLine(c).m_fReceiveAudioLevel = kNan; }, kQplLevelsPage,
         NotANumber(), [](const CQplInfo& c) { return std::isnan(QplLine(c).m_fReceiveAudioLevel); }},
        {"mute VOX", [](CQplInfo& c) { QplLine(c).m_fMuteVoxLevel = -kInfinity; }, kQplLevelsPage,
         NotANumber(), [](const CQplInfo& c) { return QplLine(c).m_fMuteVoxLevel == -kInfinity; }},
    };
    for (const auto& value : values) {
        AddLineCard("A");
        ExpectRefused("A", value);
    }
}

TEST_F(HostileQtiSheet, ValuesOutsideTheirRangesAreRefusedAndKept) {
    const CHostileValue<CQtiInfo> values[] = {
        {"TDD auto mute", [](CQtiInfo& c) { QtiLine(c).m_fTddAutoMuteLevel = kNan; }, kQtiLevelsPage,
         NotANumber(), [](const CQtiInfo& c) { return std::isnan(QtiLine(c).m_fTddAutoMuteLevel); }},
        {"transmit level", [](CQtiInfo& c) { QtiLine(c).m_fTransmitAudioLevel = kInfinity; }, kQtiLevelsPage,
         NotANumber(), [](const CQtiInfo& c) { return QtiLine(c).m_fTransmitAudioLevel == kInfinity; }},
        {"delay after flash", [](CQtiInfo& c) { QtiLine(c).m_nDelayAfterFlash = INT32_MAX; }, kQtiDialingPage,
         IntegerOutOfRange(0, 5000),
         [](const CQtiInfo& c) { return QtiLine(c).m_nDelayAfterFlash == INT32_MAX; }},
    };
    for (const auto& value : values) {
        AddLineCard("T");
        ExpectRefused("T", value);
    }
}

TEST_F(HostileTriEfjSheet, LevelsOutsideTheirRangeAreRefusedAndKept) {
    const CHostileValue<CTriEfjInfo> values[] = {
        {"select level", [](CTriEfjInfo& c) { c.m_fSelectReceiveLevel = kNan; }, kEfjSettingsPage,
         NotANumber(), [](const CTriEfjInfo& c) { return std::isnan(c.m_fSelectReceiveLevel); }},
        {"transmit level", [](CTriEfjInfo& c) { c.m_fTransmitLevel = -kInfinity; }, kEfjSettingsPage,
         NotANumber(), [](const CTriEfjInfo& c) { return c.m_fTransmitLevel == -kInfinity; }},
    };
    for (const auto& value : values) {
        AddCard("EFJ1", kCardTypeTriEfj, 0, 2);
        ExpectRefused("EFJ1", value);
    }
}

TEST_F(HostileTrcEfjSheet, LevelsOutsideTheirRangeAreRefusedAndKept) {
    const CHostileValue<CTrcEfjInfo> values[] = {
        {"rx level", [](CTrcEfjInfo& c) { c.m_fRxAudioLevel = kNan; }, kEfjSettingsPage, NotANumber(),
         [](const CTrcEfjInfo& c) { return std::isnan(c.m_fRxAudioLevel); }},
        {"tx level", [](CTrcEfjInfo& c) { c.m_fTxAudioLevel = 3.4e38F; }, kEfjSettingsPage,
         NumberOutOfRange(-35, 10), [](const CTrcEfjInfo& c) { return c.m_fTxAudioLevel == 3.4e38F; }},
    };
    for (const auto& value : values) {
        AddCard("TE", kCardTypeTrcEfj, 0, 3);
        ExpectRefused("TE", value);
    }
}

// Names of cards that are gone, of another kind or of the card itself, and
// one far longer than a list shows: " None" and the first position are
// shown and stored, and no refusal for two " None".
TEST_F(HostileTriEfjSheet, NamesOfNoFittingCardShowNoneAndTheFirstPosition) {
    AddCard("EFJ1", kCardTypeTriEfj, 0, 2);
    AddCard("PATCH A", kCardTypeTrcEfj, 0, 3);
    AddCard("POS1", kCardTypePic, 0, 5);
    AddCard("FIRE", kCardTypeTrc, 0, 6);
    CTriEfjInfo* card = Card<CTriEfjInfo>("EFJ1");
    card->m_strOperatorPosition = "FIRE";
    card->m_strPatchCard1 = "EFJ1";
    card->m_strPatchCard2 = std::string(2000, 'P');
    Open("EFJ1");
    EXPECT_EQ(On<QComboBox>(kEfjSettingsPage, 733)->currentText(), QStringLiteral("POS1"));
    EXPECT_EQ(On<QComboBox>(kEfjSettingsPage, 734)->currentText(), QStringLiteral(" None"));
    EXPECT_EQ(On<QComboBox>(kEfjSettingsPage, 735)->currentText(), QStringLiteral(" None"));
    ASSERT_TRUE(Show(kEfjSettingsPage)->OnKillActive());
    EXPECT_TRUE(TakeMessages().empty());
    const CTriEfjInfo* saved = Work<CTriEfjInfo>("EFJ1");
    EXPECT_EQ(saved->m_strOperatorPosition, "POS1");
    EXPECT_EQ(saved->m_strPatchCard1, " None");
    EXPECT_EQ(saved->m_strPatchCard2, " None");
}

// A partner name that names no QPL card (a card of another type, one far
// longer than any name): the page opens paired, nothing is re-paired, and
// the other cards keep their own settings.
TEST_F(HostileQplSheet, APartnerOfNoQplCardLeavesEveryOtherCardAlone) {
    for (const std::string& partner : {std::string(5000, 'B'), std::string("FIRE")}) {
        SCOPED_TRACE(partner.size());
        AddLineCard("A");
        AddCard("B", kCardTypeQpl, 1, 3);
        AddCard("FIRE", kCardTypeTrc, 1, 4);
        Card<CQplInfo>("A")->m_nRedundant = 1;
        Card<CQplInfo>("A")->m_strBackupName = partner;
        QplLine(*Card<CQplInfo>("A")).m_nDigitDuration = 400;
        Open("A");
        for (int page = 0; page + 1 < m_sheet->GetPageCount(); ++page) {
            Show(page);
        }
        EXPECT_TRUE(On<QCheckBox>(1, 374)->isChecked());
        m_sheet->OkButton()->click();
        EXPECT_FALSE(m_sheet->isVisible());
        CQelMap saved;
        ASSERT_TRUE(saved.Load(CQelMap::SystemMapPath()));
        const auto* a = dynamic_cast<const CQplInfo*>(saved.m_qelInfo.LookupCard("A"));
        const auto* b = dynamic_cast<const CQplInfo*>(saved.m_qelInfo.LookupCard("B"));
        ASSERT_TRUE(a != nullptr && b != nullptr);
        EXPECT_EQ(a->m_nRedundant, 1);
        EXPECT_EQ(a->m_strBackupName, partner);
        EXPECT_EQ(b->m_nRedundant, 0);
        EXPECT_TRUE(b->m_strBackupName.empty());
        EXPECT_EQ(QplLine(*b).m_nDigitDuration, 150);
        std::filesystem::remove(CQelMap::SystemMapPath());
    }
}

// List entries no list offers (a damaged file's indexes) are shown as no
// choice and kept by an OK that did not choose, never stored as -1; texts
// longer than any list or edit shows are stored whole.
TEST_F(HostileQplSheet, UnknownEntriesAndLongTextsAreKeptByOk) {
    AddLineCard("A");
    CQplLineInfo& line = QplLine(*Card<CQplInfo>("A"));
    line.m_nDefaultSpeaker = 999;
    line.m_nRingSound = -5;
    line.m_nStartMethod = 7;
    line.m_strPhoneLineGroup = std::string(700, 'g');
    const CQplLineInfo before = line;
    Open("A");
    for (int page = 0; page + 1 < m_sheet->GetPageCount(); ++page) {
        Show(page);
    }
    EXPECT_EQ(On<QComboBox>(kQplMiscPage, 407)->currentIndex(), -1);
    EXPECT_EQ(On<QComboBox>(kQplDialingPage, 776)->currentIndex(), -1);
    m_sheet->OkButton()->click();
    ASSERT_FALSE(m_sheet->isVisible());
    CQelMap saved;
    ASSERT_TRUE(saved.Load(CQelMap::SystemMapPath()));
    const CQplLineInfo& after = QplLine(*dynamic_cast<const CQplInfo*>(saved.m_qelInfo.LookupCard("A")));
    EXPECT_EQ(after.m_nDefaultSpeaker, before.m_nDefaultSpeaker);
    EXPECT_EQ(after.m_nRingSound, before.m_nRingSound);
    EXPECT_EQ(after.m_nStartMethod, before.m_nStartMethod);
    EXPECT_EQ(after.m_strPhoneLineGroup, before.m_strPhoneLineGroup);
}

TEST_F(HostileQtiSheet, UnknownEntriesAndLongTextsAreKeptByOk) {
    AddLineCard("T");
    CQtiLineInfo& line = QtiLine(*Card<CQtiInfo>("T"));
    line.m_nDefaultSpeaker = 999;
    line.m_nRingSound = -5;
    line.m_nUseSystemNpd = 0;
    line.m_strNpd1 = std::string(1000, '1');
    line.m_strAliTrunkId = std::string(500, 'x');
    const CQtiLineInfo before = line;
    Open("T");
    for (int page = 0; page + 1 < m_sheet->GetPageCount(); ++page) {
        Show(page);
    }
    m_sheet->OkButton()->click();
    ASSERT_FALSE(m_sheet->isVisible());
    CQelMap saved;
    ASSERT_TRUE(saved.Load(CQelMap::SystemMapPath()));
    const CQtiLineInfo& after = QtiLine(*dynamic_cast<const CQtiInfo*>(saved.m_qelInfo.LookupCard("T")));
    EXPECT_EQ(after.m_nDefaultSpeaker, before.m_nDefaultSpeaker);
    EXPECT_EQ(after.m_nRingSound, before.m_nRingSound);
    EXPECT_EQ(after.m_strNpd1, before.m_strNpd1);
    EXPECT_EQ(after.m_strAliTrunkId, before.m_strAliTrunkId);
}

}  // namespace hostile_card_sheets_test
