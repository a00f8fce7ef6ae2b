/*
 * Edits the ON and OFF looks of one key in place and mirrors them in a live preview control.
 * OnInitDialog builds the controls and calls LoadData, which fills them from the key and refreshes
 * the preview. User changes go straight to the key: widths are then sent to the preview one
 * property at a time, while a new colour reloads the whole page. A loading flag keeps that filling
 * from being taken for user input. The style variant reuses all of this, hides the ON side and
 * adds its own combo through two virtual hooks.
 */
#include "editor/shell/keysheet/CKeyColorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "drawing/ColorRef.h"
#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "model/keys/CKelvoKey.h"
#include "widgets/AddControl.h"
#include "widgets/CTextBox.h"

namespace {

// Pairs the value stored in the key with the text shown for it. The value travels as the combo's
// item data, so rows can be reordered without changing what is stored.
struct SChoice {
    int code;
    const char* name;
};

// Codes are not row numbers: "Medium" is row 2 but stores 4.
constexpr SChoice kBorderWidths[] = {{0, "None"}, {2, "Thin"}, {4, "Medium"}, {6, "Thick"}};
constexpr SChoice kBevelWidths[] = {{0, "None"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"},
                                    {5, "5"},    {6, "6"}, {7, "7"}, {8, "8"}};
constexpr SChoice kButtonStyles[] = {{0, "Horizontal"}, {1, "Vertical"}};

template <size_t N>
QComboBox* ChoiceCombo(QWidget* parent, const char* id, const SChoice (&choices)[N]) {
    auto* combo = AddControl<QComboBox>(parent, id);
    for (const SChoice& c : choices) {
        combo->addItem(QString::fromLatin1(c.name), c.code);
    }
    return combo;
}

// Selects the entry of a value; a value of no entry leaves none selected.
void SelectCode(QComboBox* combo, int code) {
    // findData returns -1 for an unknown value, and index -1 clears the selection.
    combo->setCurrentIndex(combo->findData(code));
}

int CodeOf(const QComboBox* combo, int fallback) {
    // With nothing selected the fallback is returned. Callers pass the present value, so one that
    // has no entry survives.
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : fallback;
}

// A colour of the key, filled and framed in black.
class CSwatch : public QWidget {
public:
    // The colour is asked for at each paint rather than stored, so a repaint is enough to show a
    // changed key.
    CSwatch(QWidget* parent, const char* id, std::function<uint32_t()> colour)
        : QWidget(parent), m_colour(std::move(colour)) {
        setObjectName(QLatin1String(id));
        setFixedSize(40, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ColorRefToQColor(m_colour()));
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the width and height given to drawRect.
        // Taking 1 off each makes 39 x 15, which keeps the frame inside the 40 x 16 widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    std::function<uint32_t()> m_colour;
};

// The colour field of a look a "..." button sets.
uint32_t* ColourField(CKelvoKey& key, int buttonId) {
    // The result points into the key itself, so writing through it changes the key. Ids 617 to 619
    // belong to the OFF look and 624 to 626 to the ON look; another id gives null.
    switch (buttonId) {
        case 617:
            return &key.m_offLook.m_crBackColour;
        case 618:
            return &key.m_offLook.m_crTextColour;
        case 619:
            return &key.m_offLook.m_crBorderColour;
        case 624:
            return &key.m_onLook.m_crBackColour;
        case 625:
            return &key.m_onLook.m_crTextColour;
        case 626:
            return &key.m_onLook.m_crBorderColour;
        default:
            return nullptr;
    }
}

}  // namespace

// Any template other than the plain one makes this a style page.
CKeyColorPage::CKeyColorPage(CKeySetupSheet& sheet, int templateId)
    : CKeySetupPage(sheet, templateId, QStringLiteral("Color")), m_bStyle(templateId != kTemplateId) {}

CKeyColorPage::~CKeyColorPage() = default;

QRect CKeyColorPage::PreviewPlacement(const QRect& sample, int w, int h) {
    const int width = sample.width();
    const int height = sample.height();
    // The centre is shifted by 1 to the right and 12 down from the middle of the sample.
    const QPoint centre(sample.left() + width / 2 + 1, sample.top() + height / 2 + 12);
    int cx = w;
    int cy = h;
    if (w > width || h > height) {
        // The side with the larger overflow in pixels sets the scale, and a tie goes to the
        // height. A 320 x 100 key in a 160 x 70 sample overflows by 160 and 30, so the width
        // becomes 160 and the height 100 * 160 / 320 = 50. With the sample at (10, 20) the centre
        // is (91, 67) and the result starts at (11, 42).
        if (w - width > h - height) {
            cx = width;
            cy = static_cast<int>(static_cast<double>(h) * width / w);
        } else {
            cx = static_cast<int>(static_cast<double>(w) * height / h);
            cy = height;
        }
    }
    return QRect(centre.x() - cx / 2, centre.y() - cy / 2, cx, cy);
}

void CKeyColorPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    m_sample = AddControl<QGroupBox>(this, "326", QStringLiteral("Sample"));
    m_sample->setMinimumSize(170, 100);
    layout->addWidget(m_sample, 0, 0);
    auto* texts = new QGroupBox(QStringLiteral("Button Text"), this);
    auto* textForm = new QFormLayout(texts);
    MakeTextEdits(texts, m_bStyle);
    textForm->addRow(QStringLiteral("Button ON "), m_onText);
    textForm->addRow(QStringLiteral("Button OFF"), m_offText);
    layout->addWidget(texts, 0, 1);
    m_sizeGroup = new QGroupBox(QStringLiteral("Size and Color"), this);
    auto* sizeLayout = new QVBoxLayout(m_sizeGroup);
    m_factory = AddControl<QRadioButton>(m_sizeGroup, "637", QStringLiteral("Use factory defaults "));
    m_function = AddControl<QRadioButton>(m_sizeGroup, "638", QStringLiteral("Set as function defaults "));
    for (QRadioButton* r : {m_factory, m_function}) {
        // Qt does not let the checked button of an exclusive group be unchecked from code.
        // SetDefaultsChoice needs to clear both, so exclusivity is off.
        r->setAutoExclusive(false);
        sizeLayout->addWidget(r);
    }
    layout->addWidget(m_sizeGroup, 1, 0);

    // The swatches keep a reference to this key and read it whenever they paint, so it must stay
    // alive as long as they do.
    CKelvoKey& key = Key();
    // Builds one look's group, with the flag choosing the ids and the members it fills. Called
    // once for each look.
    const auto look = [this, &key](QWidget* parent, const QString& title, bool on) {
        auto* group = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(group);
        const char* swatchIds[] = {on ? "629" : "621", on ? "630" : "622", on ? "631" : "623"};
        const char* buttonIds[] = {on ? "624" : "617", on ? "625" : "618", on ? "626" : "619"};
        const char* labels[] = {"Button Color:", "Text Color:", "Border Color:"};
        for (int i = 0; i < 3; ++i) {
            const int buttonId = QString::fromLatin1(buttonIds[i]).toInt();
            grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), group), i, 0);
            // The dereference relies on each id in buttonIds having a case in ColourField. Adding
            // an id to one means adding it to the other.
            grid->addWidget(
                new CSwatch(group, swatchIds[i], [&key, buttonId] { return *ColourField(key, buttonId); }), i,
                1);
            auto* choose = AddControl<QPushButton>(group, buttonIds[i], QStringLiteral("..."));
            connect(choose, &QPushButton::clicked, this, [this, buttonId] { OnColour(buttonId); });
            grid->addWidget(choose, i, 2);
        }
        auto* flash = AddControl<QCheckBox>(group, on ? "336" : "337", QStringLiteral("Button Flash:"));
        grid->addWidget(flash, 3, 0, 1, 3);
        auto* border = ChoiceCombo(group, on ? "627" : "616", kBorderWidths);
        auto* bevel = ChoiceCombo(group, on ? "628" : "620", kBevelWidths);
        grid->addWidget(new QLabel(QStringLiteral("Border Width: "), group), 4, 0);
        grid->addWidget(border, 4, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Bevel Width: "), group), 5, 0);
        grid->addWidget(bevel, 5, 1, 1, 2);
        (on ? m_flashOn : m_flashOff) = flash;
        (on ? m_borderOn : m_borderOff) = border;
        (on ? m_bevelOn : m_bevelOff) = bevel;
        return group;
    };
    QGroupBox* onGroup = look(this, QStringLiteral("On Color"), true);
    QGroupBox* offGroup = look(this, m_bStyle ? QStringLiteral("Color") : QStringLiteral("Off Color"), false);
    layout->addWidget(onGroup, 2, 0);
    layout->addWidget(offGroup, 2, 1);
    // This must follow the creation of the OFF group, whose grid receives the extra row, and
    // precede LoadData, which calls LoadStyle on the added control.
    AddStyleControls(offGroup);
    if (m_bStyle) {
        // The volume keys' page shows one look; the ON controls stay, hidden.
        onGroup->hide();
        // Hiding the group does not disable its children, so that is done one by one. Ids 337 and
        // 620 are the flash box and bevel combo of the OFF look, which this page does not offer
        // either.
        for (const char* id :
             {"632", "336", "337", "620", "624", "625", "626", "627", "628", "629", "630", "631"}) {
            if (auto* w = findChild<QWidget*>(QLatin1String(id))) {
                w->hide();
                w->setEnabled(false);
            }
        }
    }
    connect(m_factory, &QRadioButton::clicked, this, &CKeyColorPage::OnFactoryDefaults);
    connect(m_function, &QRadioButton::clicked, this, &CKeyColorPage::OnFunctionDefaults);
    for (QComboBox* combo : {m_borderOff, m_bevelOff, m_borderOn, m_bevelOn}) {
        const int id = combo->objectName().toInt();
        // The activated signal comes from user choices alone, so filling the combos in LoadData
        // does not get here.
        connect(combo, &QComboBox::activated, this, [this, id] { OnWidthChosen(id); });
    }
    // Unlike activated, toggled also fires when code changes the box, hence the test of the
    // loading flag.
    connect(m_flashOff, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_bLoading) {
            Key().m_offLook.m_nFlashMode = on ? 1 : 0;
        }
    });
    connect(m_flashOn, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_bLoading) {
            Key().m_onLook.m_nFlashMode = on ? 1 : 0;
        }
    });

    // Without a host there is no preview control. The page still works, since the code that uses
    // the preview tests for null.
    if (m_sheet.Services().host != nullptr) {
        HRESULT result = 0;
        m_preview = CLumox12::Create(*m_sheet.Services().host, CLumox12::kProgId, key, QRect(0, 0, 10, 10),
                                     this, 639, &result);
    }
    // LoadData returns at once while this is false, so it has to be set first.
    m_bInitialised = true;
    LoadData();
}

void CKeyColorPage::PlacePreview() {
    if (m_sample == nullptr) {
        return;
    }
    // The margins keep the preview off the group's title and frame: a 170 x 100 group leaves 162 x
    // 68.
    const QRect sample = m_sample->geometry().adjusted(4, 16, -4, -16);
    const QRect placed = PreviewPlacement(sample, Key().m_nWidth, Key().m_nHeight);
    m_previewRect = placed;
    m_nPreviewWidth = placed.width();
    m_nPreviewHeight = placed.height();
}

void CKeyColorPage::UpdatePreview() {
    // Placement comes before the null test, so the preview size members are up to date even with
    // no control.
    PlacePreview();
    if (m_preview == nullptr) {
        return;
    }
    const QPoint at = m_previewRect.topLeft();
    PushKeyToControl(Key(), m_preview.get(), &at);
    // The size is set after the push, so the scaled size stands whatever size the push left.
    m_preview->SetSize(m_nPreviewWidth, m_nPreviewHeight);
    m_preview->MoveWindow(m_previewRect);
    m_preview->Show();
}

void CKeyColorPage::ResetPreview() {
    // LoadData does nothing from here until OnInitDialog has built the page again.
    m_bInitialised = false;
    m_nPreviewWidth = 0;
    m_nPreviewHeight = 0;
    m_preview.reset();
}

void CKeyColorPage::LoadData() {
    if (!m_bInitialised) {
        return;
    }
    // Covers the setChecked calls below, whose toggled handlers would otherwise write to the key.
    m_bLoading = true;
    LoadStyle();
    LoadTexts();
    SetDefaultsChoice(m_sheet.m_nDefaultsChoice);
    CKelvoKey& key = Key();
    SelectCode(m_borderOff, key.m_offLook.m_nBorderWidth);
    SelectCode(m_bevelOff, key.m_offLook.m_nBevelWidth);
    SelectCode(m_borderOn, key.m_onLook.m_nBorderWidth);
    SelectCode(m_bevelOn, key.m_onLook.m_nBevelWidth);
    m_flashOff->setChecked(key.m_offLook.m_nFlashMode != 0);
    m_flashOn->setChecked(key.m_onLook.m_nFlashMode != 0);
    // For this function type the texts are locked while BoundTrcName gives a name. On a style page
    // the ON text is left alone.
    if (key.m_wFunctionTypeId == 14) {
        const bool bound = m_sheet.BoundTrcName().has_value();
        m_offText->setEnabled(!bound);
        if (!m_bStyle) {
            m_onText->setEnabled(!bound);
        }
    }
    m_bLoading = false;
    // The whole key is pushed again, and the repaint that follows lets the swatches read their
    // colours afresh.
    UpdatePreview();
    update();
}

void CKeyColorPage::SetDefaultsChoice(int choice) {
    // The buttons do not exist until OnInitDialog has run, so an earlier call is ignored.
    if (m_factory == nullptr) {
        return;
    }
    // A choice other than 1 or 2 leaves both buttons unchecked.
    m_factory->setChecked(choice == 1);
    m_function->setChecked(choice == 2);
}

void CKeyColorPage::OnSetActive() {
    UpdatePreview();
}

bool CKeyColorPage::OnKillActive() {
    if (Sheet() != nullptr) {
        // Moving the focus makes an edit on this page lose it before the page is left.
        Sheet()->CancelButton()->setFocus();
    }
    return true;
}

void CKeyColorPage::OnWidthChosen(int comboId) {
    CKelvoKey& key = Key();
    // All four widths are read back, whichever combo changed. A border width of 3 matches no
    // entry, so its combo is empty and the key keeps 3.
    key.m_offLook.m_nBorderWidth = CodeOf(m_borderOff, key.m_offLook.m_nBorderWidth);
    key.m_offLook.m_nBevelWidth = CodeOf(m_bevelOff, key.m_offLook.m_nBevelWidth);
    key.m_onLook.m_nBorderWidth = CodeOf(m_borderOn, key.m_onLook.m_nBorderWidth);
    key.m_onLook.m_nBevelWidth = CodeOf(m_bevelOn, key.m_onLook.m_nBevelWidth);
    if (m_preview == nullptr) {
        return;
    }
    // The id only tells border from bevel; both looks of that kind are then sent.
    if (comboId == 616 || comboId == 627) {
        m_preview->SetBorderWidthOff(static_cast<int16_t>(key.m_offLook.m_nBorderWidth));
        m_preview->SetBorderWidthOn(static_cast<int16_t>(key.m_onLook.m_nBorderWidth));
    } else {
        m_preview->SetBevelWidthOff(static_cast<int16_t>(key.m_offLook.m_nBevelWidth));
        m_preview->SetBevelWidthOn(static_cast<int16_t>(key.m_onLook.m_nBevelWidth));
    }
}

void CKeyColorPage::OnColour(int buttonId) {
    uint32_t* field = ColourField(Key(), buttonId);
    const auto& choose = m_sheet.Services().chooseColour;
    if (field == nullptr || !choose) {
        return;
    }
    // A cancelled chooser returns no value, and the key stays unchanged.
    if (const std::optional<uint32_t> colour = choose(this, *field)) {
        *field = *colour;
        LoadData();
    }
}

void CKeyColorPage::OnFactoryDefaults() {
    // The sheet does the work, since the defaults choice shown here is stored there.
    m_sheet.OnFactoryDefaults();
}

void CKeyColorPage::OnFunctionDefaults() {
    m_sheet.OnFunctionDefaults();
}

CKeyStyleColorPage::CKeyStyleColorPage(CKeySetupSheet& sheet) : CKeyColorPage(sheet, kStyleTemplateId) {}

void CKeyStyleColorPage::AddStyleControls(QWidget* parent) {
    m_style = ChoiceCombo(parent, "634", kButtonStyles);
    // The cast is unchecked, so the parent must be a group built with a QGridLayout. Rows 0 to 5
    // are already taken there, so this control goes in row 6.
    auto* grid = static_cast<QGridLayout*>(parent->layout());
    grid->addWidget(new QLabel(QStringLiteral("Button Style:"), parent), 6, 0);
    grid->addWidget(m_style, 6, 1, 1, 2);
    connect(m_style, &QComboBox::activated, this, [this] {
        // The key is updated even without a preview; the control then gets just this one property.
        Key().m_nStyle = CodeOf(m_style, Key().m_nStyle);
        if (Preview() != nullptr) {
            Preview()->SetStyle(static_cast<int16_t>(Key().m_nStyle));
        }
    });
}

void CKeyStyleColorPage::LoadStyle() {
    // Runs inside LoadData and needs the combo from AddStyleControls. A style with no entry leaves
    // it unselected.
    SelectCode(m_style, Key().m_nStyle);
}
