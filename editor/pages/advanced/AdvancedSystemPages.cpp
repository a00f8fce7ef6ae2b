// The pages of the Advanced Setup sheet that edit only the settings copy:
// Diagnostics, Statistics, Miscellaneous, Netclock, QEL CAD and the two ALI
// settings pages.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "editor/pages/advanced/AdvancedPages.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelInfo.h"
#include "model/sysmap/QelChoices.h"
#include "platform/Cp1252.h"

using namespace page_rows;
using namespace advanced_rows;

namespace {

constexpr int kPrintCallInfoId = 842;
constexpr int kOnlyIfServerDownId = 843;
constexpr int kAlwaysId = 844;
// The two busy/mute radios share one setting; CAdvancedMiscPage handles them by these ids.
constexpr int kOneWayId = 606;
constexpr int kTwoWayId = 607;
constexpr int kNetclockEnableId = 681;
constexpr int kNetclockPicId = 682;
constexpr int kNetclockBaudId = 683;
constexpr int kCadEnableId = 768;
constexpr int kCadPicId = 769;
constexpr int kAliPrimaryId = 810;
constexpr int kAliSecondaryId = 811;
// The serial rows use the unbroken ids 812 to 815. IntegerSetting turns the distance from this id
// into an array index, so a new or moved row must not break the run.
constexpr int kAliBaudId = 812;
constexpr int kAliStopBitsId = 815;
// First of the NPD rows 804 to 807; TextSetting subtracts it to get the array index.
constexpr int kNpdFirstId = 804;
// The timing rows run from 819 to kAliRetryId (823) without a gap, again because the id is turned
// into an index.
constexpr int kAliIdleId = 819;
constexpr int kAliRetryId = 823;

// Makes a list row that carries no setting of its own. The value is tied to it elsewhere: by
// SetPositionSettings for the primary and secondary ids, or by the page's own code for the
// Netclock PIC.
CPageRow PositionList(int id, const char* label) {
    return Custom(id, ERowKind::textCombo, label).Flags(kRowSorted);
}

// Takes and returns the row by value, so the call can wrap MakeRow or Custom and itself be wrapped
// by Bound inside a table initializer.
CPageRow Choices(CPageRow row, std::span<const char* const> choices) {
    row.choices = choices;
    return row;
}

// The table is built on the first call and the same object is handed out afterwards, so nothing
// that belongs to one page instance may be put in it. The other tables below work the same way.
const CPageTable& DiagTable() {
    static const CPageTable table{
        179,
        "Diagnostics",
        {
            Group(-1, "Diagnostics Print Position (PIC)"),
            PositionList(CAdvancedSetupPage::kPrimaryId, "Primary "),
            PositionList(CAdvancedSetupPage::kSecondaryId, "Secondary "),
            Group(-2, "E911 Call Printing"),
            Bound(MakeRow(kPrintCallInfoId, ERowKind::check, "Print E911 Call Info."),
                  Setting(&CQelInfo::m_nPrintE911CallInfo)),
            [] {
                // Both radios are bound to m_nE911PrintMode and differ only in radioValue, 0 here
                // and 1 for "Always". The lambda gives room to set that field on the row before it
                // goes into the list.
                CPageRow row = Bound(MakeRow(kOnlyIfServerDownId, ERowKind::radio, "Only if server is down"),
                                     Setting(&CQelInfo::m_nE911PrintMode));
                row.radioValue = 0;
                return row;
            }(),
            [] {
                CPageRow row = Bound(MakeRow(kAlwaysId, ERowKind::radio, "Always"),
                                     Setting(&CQelInfo::m_nE911PrintMode));
                row.radioValue = 1;
                return row;
            }(),
        },
    };
    return table;
}

// Apart from the two print positions every control row is bound here, so the page class needs
// nothing beyond its constructor.
const CPageTable& StatsTable() {
    static const CPageTable table{
        180,
        "Statistics",
        {
            Bound(Choices(MakeRow(484, ERowKind::indexCombo, "Statistics Print Interval"),
                          kStatisticsPrintIntervalChoices),
                  Setting(&CQelInfo::m_wStatsPrintInterval)),
            Bound(Choices(MakeRow(485, ERowKind::indexCombo, "Shift Duration"), kShiftDurationChoices),
                  Setting(&CQelInfo::m_wShiftDuration)),
            Bound(
                Choices(MakeRow(486, ERowKind::indexCombo, "Shift Starting Time"), kShiftStartingTimeChoices),
                Setting(&CQelInfo::m_wShiftStartTime)),
            Bound(MakeRow(705, ERowKind::check, "Print Positions Statistics"),
                  Setting(&CQelInfo::m_nPrintPositionStats)),
            Bound(MakeRow(706, ERowKind::check, "Print All Channels"),
                  Setting(&CQelInfo::m_nPrintAllChannels)),
            Group(-1, "Statistics Print Position (PIC)"),
            PositionList(CAdvancedSetupPage::kPrimaryId, "Primary "),
            PositionList(CAdvancedSetupPage::kSecondaryId, "Secondary "),
        },
    };
    return table;
}

// The "1 Way" and "2 Way" rows are unbound because LoadRow and SaveRow of the page translate them
// to and from m_wBusyMuteMethod. There is one position list only, so no row has kSecondaryId.
const CPageTable& MiscTable() {
    static const CPageTable table{
        181,
        "Miscellaneous",
        {
            Group(-1, "Master Setup Position (SCP)"),
            PositionList(CAdvancedSetupPage::kPrimaryId, ""),
            Group(-2, "Alert And Paging"),
            Bound(MakeRow(658, ERowKind::realEdit, "Side Tone Level"), Setting(&CQelInfo::m_fSideToneLevel))
                .Range(-60, -10)
                .Hint("-60 to -10 dB"),
            Group(-3, "Busy/Mute Method"),
            Custom(kOneWayId, ERowKind::radio, "1 Way"),
            Custom(kTwoWayId, ERowKind::radio, "2 Way"),
            Group(-4, "Total Assignments"),
            Bound(MakeRow(645, ERowKind::intEdit, ""), Setting(&CQelInfo::m_wTotalAssignments))
                .Range(0, 64)
                .Hint("(0 to 64)"),
        },
    };
    return table;
}

// Only the format is bound. The enable box, PIC and baud rate are filled by OnControlsMade and
// stored together by SaveRow when it gets the enable row.
const CPageTable& NetclockTable() {
    static const CPageTable table{
        258,
        "Netclock",
        {
            Custom(kNetclockEnableId, ERowKind::check, "Enable Netclock"),
            PositionList(kNetclockPicId, "Netclock PIC"),
            Choices(Custom(kNetclockBaudId, ERowKind::indexCombo, "Baud Rate"), kSerialBaudRateChoices),
            Bound(Choices(MakeRow(845, ERowKind::indexCombo, "Netclock Format"), kNetclockFormatChoices),
                  Setting(&CQelInfo::m_nNetclockFormat)),
        },
    };
    return table;
}

// Each row is bound, so storing is left to the base class and the page adds only the checks that
// involve more than one value.
const CPageTable& QelCadTable() {
    static const CPageTable table{
        291,
        "QEL CAD",
        {
            Bound(MakeRow(kCadEnableId, ERowKind::check, "Enable QEL CAD I/F"),
                  Setting(&CQelInfo::m_nCadEnabled)),
            Bound(MakeRow(kCadPicId, ERowKind::textCombo, "CAD I/F PIC"),
                  Setting(&CQelInfo::m_strCadPosition))
                .Flags(kRowSorted),
            Bound(Choices(MakeRow(770, ERowKind::indexCombo, "Baud Rate"), kSerialBaudRateChoices),
                  Setting(&CQelInfo::m_nCadBaudRate)),
        },
    };
    return table;
}

// The controllers are bound to members of their own. The serial and NPD values are array elements
// instead, so those rows are Custom and IntegerSetting or TextSetting finds the element from the
// row id.
const CPageTable& AliSettingsTable() {
    static const CPageTable table{
        313,
        "E911 ALI Settings",
        {
            Bound(MakeRow(kAliPrimaryId, ERowKind::textCombo, "Primary ALI Controller"),
                  Setting(&CQelInfo::m_strAliPrimary))
                .Flags(kRowSorted),
            Bound(MakeRow(kAliSecondaryId, ERowKind::textCombo, "Secondary ALI Controller"),
                  Setting(&CQelInfo::m_strAliSecondary))
                .Flags(kRowSorted),
            Group(-1, "Serial Port Settings"),
            Choices(Custom(kAliBaudId, ERowKind::indexCombo, "Baud Rate"), kAliBaudRateChoices),
            Choices(Custom(813, ERowKind::indexCombo, "Data Bits"), kAliDataBitsChoices),
            Choices(Custom(814, ERowKind::indexCombo, "Parity"), kAliParityChoices),
            Choices(Custom(kAliStopBitsId, ERowKind::indexCombo, "Stop Bits"), kAliStopBitsChoices),
            Group(-2, "Number Plan Digits (NPD)"),
            Custom(kNpdFirstId, ERowKind::textEdit, "NPD 1"),
            Custom(805, ERowKind::textEdit, "NPD 2"),
            Custom(806, ERowKind::textEdit, "NPD 3"),
            Custom(807, ERowKind::textEdit, "NPD 4"),
        },
    };
    return table;
}

// The Custom rows are the ones IntegerSetting resolves. Ids 824 and 825 lie outside its range of
// 819 to 823 and are bound directly.
const CPageTable& AliConfigTable() {
    static const CPageTable table{
        315,
        "ALI Configuration",
        {
            Bound(Choices(MakeRow(825, ERowKind::indexCombo, "ALI Request Mode"), kAliRequestModeChoices),
                  Setting(&CQelInfo::m_nAliRequestMode)),
            Custom(kAliIdleId, ERowKind::intEdit, "ALI Idle Before Heartbeat")
                .Range(5, 300)
                .Hint("(5 - 300 sec.)"),
            Custom(820, ERowKind::intEdit, "ALI Heartbeat Interval").Range(1, 60).Hint("(1 - 60 sec.)"),
            Custom(821, ERowKind::intEdit, "ALI ACK Timeout Interval")
                .Range(100, 5000)
                .Hint("(100 - 5000 msec.)"),
            Custom(822, ERowKind::intEdit, "ALI Message Timeout")
                .Range(1000, 30000)
                .Hint("(1000 - 30000 msec.)"),
            Custom(kAliRetryId, ERowKind::intEdit, "ALI Request Retry Count").Range(1, 5).Hint("(1 - 5)"),
            Bound(MakeRow(824, ERowKind::textEdit, "PSAP Area Code"), Setting(&CQelInfo::m_strPsapAreaCode)),
        },
    };
    return table;
}

}  // namespace

// Diagnostics.

CAdvancedDiagPage::CAdvancedDiagPage() : CAdvancedSetupPage(DiagTable()) {
    // Ties the kPrimaryId and kSecondaryId lists to these two strings, since their table rows name
    // no setting.
    SetPositionSettings(&CQelInfo::m_strDiagPrintPrimary, &CQelInfo::m_strDiagPrintSecondary);
}

// Lets the user reach the two print mode radios only while call printing is ticked; a missing
// check box counts as unticked. Only the enabled state changes, so the chosen mode is still there
// when printing is ticked again.
void CAdvancedDiagPage::EnableCallPrinting() {
    const auto* print = ControlAs<QCheckBox>(kPrintCallInfoId);
    for (int id : {kOnlyIfServerDownId, kAlwaysId}) {
        if (QWidget* radio = Control(id)) {
            radio->setEnabled(print != nullptr && print->isChecked());
        }
    }
}

void CAdvancedDiagPage::OnLoaded() {
    // Sets the radios' starting state; later changes of the check box come through OnControlEvent.
    EnableCallPrinting();
}

void CAdvancedDiagPage::OnControlEvent(int id) {
    // The base handler runs for each id first, so this override adds to its handling and does not
    // replace it.
    CAdvancedSetupPage::OnControlEvent(id);
    if (id == kPrintCallInfoId) {
        EnableCallPrinting();
    }
}

// Statistics.

CAdvancedStatsPage::CAdvancedStatsPage() : CAdvancedSetupPage(StatsTable()) {
    SetPositionSettings(&CQelInfo::m_strStatsPrintPrimary, &CQelInfo::m_strStatsPrintSecondary);
}

// Miscellaneous.

CAdvancedMiscPage::CAdvancedMiscPage() : CAdvancedSetupPage(MiscTable()) {
    // The second setting is null because MiscTable has no secondary list.
    SetPositionSettings(&CQelInfo::m_strScpPosition, nullptr);
}

void CAdvancedMiscPage::LoadRow(const CPageRow& row) {
    if (row.id == kOneWayId || row.id == kTwoWayId) {
        // "1 Way" exactly when the method is 1; any other value shows "2 Way".
        const bool oneWay = Settings().m_wBusyMuteMethod == 1;
        auto* radio = ControlAs<QRadioButton>(row.id);
        // Qt ignores setChecked(false) on the checked button of an auto-exclusive group. Lifting
        // exclusivity for the moment lets each row set its own state, whatever was checked before
        // and whichever row is loaded first.
        radio->setAutoExclusive(false);
        // A stored 0, for example, makes oneWay false, which clears "1 Way" and checks "2 Way".
        radio->setChecked(row.id == kOneWayId ? oneWay : !oneWay);
        radio->setAutoExclusive(true);
        return;
    }
    CAdvancedSetupPage::LoadRow(row);
}

bool CAdvancedMiscPage::SaveRow(const CPageRow& row) {
    // This one radio decides the pair: checked stores 1, unchecked stores 2. A stored 0, shown as
    // "2 Way", therefore becomes 2 on saving. The "2 Way" row writes nothing here and goes on to
    // the base class.
    if (row.id == kOneWayId) {
        Settings().m_wBusyMuteMethod = ControlAs<QRadioButton>(kOneWayId)->isChecked() ? 1 : 2;
        return true;
    }
    return CAdvancedSetupPage::SaveRow(row);
}

// Netclock.

CNetclockPage::CNetclockPage() : CAdvancedSetupPage(NetclockTable()) {}

// Loads the three rows the table leaves unbound. The PIC list has to be filled before an entry in
// it can be selected.
void CNetclockPage::OnControlsMade() {
    const CQelInfo& settings = Settings();
    // Only the value 1 ticks the box; SaveRow writes nothing but 0 and 1.
    ControlAs<QCheckBox>(kNetclockEnableId)->setChecked(settings.m_nNetclockEnabled == 1);
    // The setting holds the position in kSerialBaudRateChoices, not a rate in baud; a stored 2
    // selects the third entry. Reordering that list would change the meaning of saved settings.
    combo_list::SetCurSel(ControlAs<QComboBox>(kNetclockBaudId), settings.m_wNetclockBaudRate);
    auto* pics = ControlAs<QComboBox>(kNetclockPicId);
    FillCardCombo(pics, WorkMap(), kCardTypePic, true);
    if (!settings.m_strNetclockPosition.empty()) {
        // Settings text is Windows-1252 and Qt takes UTF-8 here, so the name is converted on the
        // way in and converted back in SaveRow.
        combo_list::SelectString(pics, QString::fromStdString(Cp1252ToUtf8(settings.m_strNetclockPosition)));
    } else if (pics->count() > 0) {
        // With no PIC stored the first entry is preselected, and that is what gets stored if the
        // Netclock is enabled without choosing another.
        combo_list::SetCurSel(pics, 0);
    }
}

bool CNetclockPage::SaveRow(const CPageRow& row) {
    // The enable row stands for the whole group: the PIC and baud rate are written when it is
    // saved, because whether they are written depends on the box.
    if (row.id != kNetclockEnableId) {
        return CAdvancedSetupPage::SaveRow(row);
    }
    CQelInfo& settings = Settings();
    if (!ControlAs<QCheckBox>(kNetclockEnableId)->isChecked()) {
        // The PIC, baud rate and format stay for the next time it is enabled.
        settings.m_nNetclockEnabled = 0;
        return true;
    }
    settings.m_nNetclockEnabled = 1;
    settings.m_wNetclockBaudRate =
        static_cast<uint16_t>(combo_list::GetCurSel(ControlAs<QComboBox>(kNetclockBaudId)));
    settings.m_strNetclockPosition =
        Utf8ToCp1252(combo_list::SelectedText(ControlAs<QComboBox>(kNetclockPicId)).toStdString());
    // Comes after the assignments because it compares the newly chosen PIC. Sharing a PIC matters
    // only while the CAD interface is enabled; with m_nCadEnabled at 0 the same name is accepted.
    if (settings.m_nCadEnabled == 1 && settings.m_strCadPosition == settings.m_strNetclockPosition) {
        return Refuse(kNetclockPicId, "Net Clock PIC and the QEL CAD PIC are the same!");
    }
    return true;
}

// QEL CAD.

CAdvancedQelCadPage::CAdvancedQelCadPage() : CAdvancedSetupPage(QelCadTable()) {}

// Only fills the list. The PIC row is bound, so unlike CNetclockPage no selection is made here.
void CAdvancedQelCadPage::OnControlsMade() {
    FillCardCombo(ControlAs<QComboBox>(kCadPicId), WorkMap(), kCardTypePic, true);
}

// Checks the stored values against each other, which a single row's save could not do for the
// whole page. With the interface disabled, an empty or shared PIC is accepted.
bool CAdvancedQelCadPage::OnSaved() {
    const CQelInfo& settings = Settings();
    if (!ControlAs<QCheckBox>(kCadEnableId)->isChecked()) {
        return true;
    }
    if (settings.m_strCadPosition.empty()) {
        return Refuse(kCadPicId, "If QEL CAD I/F is enabled, a PIC must be selected");
    }
    // Mirrors the test in CNetclockPage::SaveRow, so the clash is caught from whichever of the two
    // pages is saved later.
    if (settings.m_nNetclockEnabled == 1 && settings.m_strNetclockPosition == settings.m_strCadPosition) {
        return Refuse(kCadPicId, "QEL CAD I/F PIC and Net Clock PIC are the same");
    }
    return true;
}

// E911 ALI Settings.

CAliSettingsPage::CAliSettingsPage() : CAdvancedSetupPage(AliSettingsTable()) {}

void CAliSettingsPage::OnControlsMade() {
    for (int id : {kAliPrimaryId, kAliSecondaryId}) {
        FillCardCombo(ControlAs<QComboBox>(id), WorkMap(), kCardTypeQti, false);
    }
}

// Maps a serial row to its element of m_nAliSettings: id 812 gives kAliBaudRate + 0 and id 815
// gives kAliBaudRate + 3. The array must therefore keep baud rate, data bits, parity and stop bits
// in row order. Other ids get nullptr, meaning there is no such setting here.
int32_t* CAliSettingsPage::IntegerSetting(int id) {
    if (id < kAliBaudId || id > kAliStopBitsId) {
        return nullptr;
    }
    // The pointer leads into the settings copy itself, so a write through it changes the setting
    // directly. at() throws if the ids and the array ever stop matching.
    return &Settings().m_nAliSettings.at(CQelInfo::kAliBaudRate + static_cast<size_t>(id - kAliBaudId));
}

std::string* CAliSettingsPage::TextSetting(int id) {
    // Kept signed so that an id below 804 gives a negative index and is turned away before the
    // cast to size_t. Id 804 gives 0 and 807 gives 3.
    const int index = id - kNpdFirstId;
    if (index < 0 || index >= static_cast<int>(CQelInfo::kNpdCount)) {
        return nullptr;
    }
    return &Settings().m_strNpd.at(static_cast<size_t>(index));
}

// ALI Configuration.

CAliConfigPage::CAliConfigPage() : CAdvancedSetupPage(AliConfigTable()) {}

// Works as in CAliSettingsPage with another base: id 819 gives kAliIdleBeforeHeartbeat + 0 and id
// 823 gives + 4, so the five timing values must follow each other in the array in row order.
int32_t* CAliConfigPage::IntegerSetting(int id) {
    if (id < kAliIdleId || id > kAliRetryId) {
        return nullptr;
    }
    return &Settings().m_nAliSettings.at(CQelInfo::kAliIdleBeforeHeartbeat +
                                         static_cast<size_t>(id - kAliIdleId));
}
