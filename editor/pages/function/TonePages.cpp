/*
 * Builds the table of pages for alerts, muting and burst tones. The entries are rows alone, with
 * no page class named, so loading, range checks and saving rest on the row descriptions. The two
 * alert pages that play a pair of tones pass their own leading rows to a shared template, which
 * adds the tone and level rows behind them. Row order matters here because it is also the order of
 * checking.
 */
#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/AlertChoices.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAlertMic.h"
#include "model/functions/CAllMute.h"
#include "model/functions/CBurstToneKey.h"
#include "model/functions/CDTMFBurstTone.h"
#include "model/functions/CEIPAlert.h"

using namespace page_rows;

namespace {

// The rows of an alert's two tones and its level, the same for each class
// that plays two tones: the rows given first, then these.
template <class T>
std::vector<CPageRow> WithTwoTones(std::vector<CPageRow> rows) {
    // T needs the five members used here under exactly these names. The rows are appended, so a
    // caller's integer rows stay ahead of the real-valued ones: CAlert passes four rows and gets
    // nine back, with the cycle count fourth and the level last.
    rows.push_back(
        RealEdit(8006, "1st Tone Frequency", &T::m_fFirstToneFrequency, 0, 3200).Hint("(0 to 3200 Hz)"));
    rows.push_back(
        RealEdit(8007, "1st Tone Duration", &T::m_fFirstToneDuration, 0, 60).Hint("(0 to 60 seconds)"));
    rows.push_back(
        RealEdit(8008, "2nd Tone Frequency", &T::m_fSecondToneFrequency, 0, 3200).Hint("(0 to 3200 Hz)"));
    rows.push_back(
        RealEdit(8009, "2nd Tone Duration", &T::m_fSecondToneDuration, 0, 60).Hint("(0 to 60 seconds)"));
    // The level is in decibels, so the range runs from -35 up to 0 and the larger value is the
    // louder one.
    rows.push_back(RealEdit(8012, "Level", &T::m_fLevel, -35, 0).Hint("(-35 to 0 dBm)"));
    return rows;
}

}  // namespace

// Rows stand in the order their values are checked: an integer checked
// before it is stored in its WORD comes before the numbers checked after
// the exchange.
const std::vector<CFunctionPageEntry>& TonePages() {
    // The cycle counts are passed in with the leading rows so that they are checked before the
    // tone values. EIP Alert has a single tone and therefore lists its rows directly, again with
    // both integers first; its 65535 repetitions are the most an unsigned 16-bit value can hold.
    // Number 8011 is a check box on the Alert page and a delay field on Alert Tone Live, so the
    // same number can be a different kind of control from page to page. The DTMF digits row passes
    // 6, matching its hint of at most 6 digits.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CAlertPage",
         {8101, "Alert",
          WithTwoTones<CAlert>(
              {Target("Channel"),
               IndexCombo(611, "Button Operation", kAlertButtonOperationChoices, &CAlert::m_wButtonOperation),
               Check(8011, "Inhibit Keying", &CAlert::m_bInhibitKeying),
               IntEdit(8010, "Number of Cycles", &CAlert::m_wCycles, 1, 255).Hint("(1 to 255)")})}},
        {"CAlertMicPage",
         {8221, "Alert Tone Live",
          WithTwoTones<CAlertMic>(
              {IndexCombo(611, "Button Operation", kAlertButtonOperationChoices,
                          &CAlertMic::m_nButtonOperation),
               IntEdit(8011, "Pre-Tone Delay", &CAlertMic::m_nPreToneDelay, 0, 1000).Hint("(0 to 1000 msec)"),
               IntEdit(8010, "Number of Cycles", &CAlertMic::m_nCycles, 1, 255).Hint("(1 to 255)")})}},
        {"CEIPAlertPage",
         {8175,
          "EIP Alert",
          {Target("Channel"),
           IntEdit(1102, "Interval", &CEIPAlert::m_wInterval, 1, 255).Hint("(1 to 255 seconds)"),
           IntEdit(8010, "Repetitions", &CEIPAlert::m_wRepetitions, 1, 65535).Hint("(1 to 65535)"),
           RealEdit(1112, "Tone Frequency", &CEIPAlert::m_fToneFrequency, 0, 3200).Hint("(0 to 3200 Hz)"),
           RealEdit(1113, "Duration", &CEIPAlert::m_fDuration, 0, 60).Hint("(0 to 60 seconds)"),
           RealEdit(8012, "Level", &CEIPAlert::m_fLevel, -35, 0).Hint("(-35 to 0 dBm)")}}},
        {"CAllMutePage",
         {8102,
          "All Mute",
          {IntEdit(8004, "Duration ", &CAllMute::m_wDuration, 0, 300).Hint("(0 to 300 seconds)"),
           Check(8000, "Mute Aux Speakers", &CAllMute::m_nMuteAuxSpeakers),
           RealEdit(8005, "Mute Level ", &CAllMute::m_fMuteLevel, -60, 0).Hint("(-60 to 0 dBm)")}}},
        {"CBurstToneKeyPage",
         {8104,
          "Burst Tone Key",
          {Target("Channel"),
           RealEdit(8016, "Burst Frequency ", &CBurstToneKey::m_fBurstFrequency, 0, 3000)
               .Hint("(0 to 3000 Hz)"),
           TextEdit(1216, "Burst Name", &CBurstToneKey::m_strBurstName, 0).Hint("12 characters max."),
           Check(1156, "Auto Hide", &CBurstToneKey::m_bAutoHide)}}},
        {"CDTMFBurstTonePage",
         {8147,
          "DTMF Burst Tone",
          {Target("Channel"),
           TextEdit(8016, "Burst Digits", &CDTMFBurstTone::m_strBurstDigits, 6)
               .Hint("( At most 6 digits)")
               .Flags(kRowDtmfFilter),
           TextEdit(1216, "Burst Name", &CDTMFBurstTone::m_strBurstName, 0).Hint("12 characters max."),
           Check(1156, "Auto Hide", &CDTMFBurstTone::m_bAutoHide)}}},
    };
    return pages;
}
