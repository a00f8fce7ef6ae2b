/*
 * Lets one edit serve two values, a burst frequency and burst digits, with the burst type deciding
 * which is shown and saved. A derived page supplies its function's fields through TypedBurst, and
 * since these are references, the methods here write straight into the function. A type change is
 * stored at once, before any save, so loading, filtering and saving that follow all go by the new
 * type. A page that returns no burst turns the typed burst methods into no-ops.
 */
#include "editor/pages/function/CBurstEditPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/DtmfFilter.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kDigitsLimit = 6;
constexpr int kFrequencyLimit = 8;

}  // namespace

int CBurstEditPage::BurstLimit(int type) {
    return type == kDtmfBurst ? kDigitsLimit : kFrequencyLimit;
}

void CBurstEditPage::LoadBurst(const CBurstRef& burst) {
    auto* edit = ControlAs<QLineEdit>(kBurstId);
    edit->setText(burst.type == kSingleBurst ? QString::fromStdString(FormatShortestFloat(burst.frequency))
                                             : QString::fromStdString(Cp1252ToUtf8(burst.digits)));
}

// The refusals come before the first write, so a refused value leaves both stored fields as they
// were.
bool CBurstEditPage::SaveBurst(const CBurstRef& burst) {
    if (burst.type == kSingleBurst) {
        const auto frequency = ReadNumber(kBurstId, 0, 3000);
        if (!frequency) {
            return false;
        }
        burst.frequency = static_cast<float>(*frequency);
        burst.digits.clear();
        return true;
    }
    const QString digits = ControlAs<QLineEdit>(kBurstId)->text();
    if (digits.size() > kDigitsLimit) {
        return Refuse(kBurstId, page_messages::TextTooLong(kDigitsLimit));
    }
    burst.digits = Utf8ToCp1252(digits.toStdString());
    burst.frequency = 0.0F;
    return true;
}

void CBurstEditPage::SwitchBurst(const CBurstRef& burst) {
    auto* edit = ControlAs<QLineEdit>(kBurstId);
    // Taken before the limit and the text change below, because it is still the value entered
    // under the previous type. Going from single to DTMF with "1000" shown, 1000 goes to the
    // frequency and the edit then shows the digits.
    const QString shown = edit->text().left(kNumberReadLength);
    if (burst.type == kSingleBurst) {
        ControlAs<QLabel>(kBurstLabelId)->setText(QStringLiteral("Burst Frequency"));
        ControlAs<QLabel>(kBurstRangeId)->setText(QStringLiteral("(0 to 3000 Hz)"));
        burst.digits = Utf8ToCp1252(shown.toStdString());
    } else {
        ControlAs<QLabel>(kBurstLabelId)->setText(QStringLiteral("Burst Digits"));
        ControlAs<QLabel>(kBurstRangeId)->setText(QStringLiteral("(At most 6 Digits)"));
        // Text that is not a number, an empty edit included, is kept as 0.
        burst.frequency = static_cast<float>(ParseStrictNumber(shown.toStdString()).value_or(0.0));
    }
    // QLineEdit cuts its text to a new limit, so this has to follow the read above: "1234.567"
    // would shrink to "1234.5" at 6. It also has to precede LoadBurst, or a frequency of 8
    // characters would be cut by the old limit.
    edit->setMaxLength(BurstLimit(burst.type));
    edit->setFocus();
    // Only the burst edit is shown again, so the other choices not yet
    // saved stay as the user left them.
    LoadBurst(burst);
}

void CBurstEditPage::ShowBurst(int burstType) {
    for (const int id : {kBurstLabelId, kBurstRangeId, kBurstId}) {
        if (QWidget* control = Control(id)) {
            control->setVisible(burstType != 0);
        }
    }
}

void CBurstEditPage::SetUpTypedBurst() {
    if (const auto burst = TypedBurst(); burst && Control(kBurstId) != nullptr) {
        ControlAs<QLineEdit>(kBurstId)->setMaxLength(BurstLimit(burst->type));
        ShowBurst(burst->type);
    }
}

void CBurstEditPage::LoadTypedBurst() {
    if (const auto burst = TypedBurst(); burst && burst->type != 0) {
        LoadBurst(*burst);
    }
}

// Type 0 has no edit to read, so both values are cleared without a check and the save cannot be
// refused.
bool CBurstEditPage::SaveTypedBurst() {
    const auto burst = TypedBurst();
    if (!burst) {
        return true;
    }
    if (burst->type == 0) {
        burst->frequency = 0.0F;
        burst->digits.clear();
        return true;
    }
    return SaveBurst(*burst);
}

void CBurstEditPage::OnBurstTypeChange() {
    const auto burst = TypedBurst();
    auto* types = ControlAs<QComboBox>(kBurstTypeId);
    if (!burst || types == nullptr) {
        return;
    }
    const int type = combo_list::GetCurSel(types);
    // Choosing the same type again must stop here: SwitchBurst would take a shown frequency of
    // "1000" for digits and overwrite the digits kept so far.
    if (type < 0 || type == burst->type) {
        return;
    }
    // The list's index is the type code: 0 no burst edit, 1 single, 2 DTMF.
    burst->type = static_cast<uint16_t>(type);
    ShowBurst(type);
    if (type != 0) {
        SwitchBurst(*burst);
    }
}

void CBurstEditPage::OnBurstEdit() {
    if (const auto burst = TypedBurst(); burst && burst->type == kDtmfBurst) {
        FilterDtmfDigits(this, kBurstId);
    }
}
