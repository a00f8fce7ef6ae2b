#pragma once

#include <cstdint>
#include <memory>

#include <QRect>

#include "editor/shell/keysheet/CKeySetupPage.h"

class CLumox12;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Color": the key's ON and OFF looks (colours through the chooser, border
// and bevel widths, flashing), the two default buttons and a preview of the
// key drawn by a key button control.
class CKeyColorPage : public CKeySetupPage {
public:
    static constexpr int kTemplateId = 1216;

    explicit CKeyColorPage(CKeySetupSheet& sheet, int templateId = kTemplateId);
    ~CKeyColorPage() override;

    // Where a key of w x h is previewed in the sample area: its own size
    // when it fits, else scaled down along the side that overflows more.
    static QRect PreviewPlacement(const QRect& sample, int w, int h);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    // Puts the key's values into the controls and the preview.
    void LoadData();
    // Pushes the whole key into the preview at its place and size.
    void UpdatePreview();
    // Forgets the made state's preview size (the page is made again).
    void ResetPreview();
    void SetDefaultsChoice(int choice);

    CLumox12* Preview() const { return m_preview.get(); }
    int m_nPreviewWidth = 0;
    int m_nPreviewHeight = 0;

protected:
    // The style page's own controls; none here.
    virtual void AddStyleControls(QWidget*) {}
    virtual void LoadStyle() {}
    bool IsStylePage() const { return m_bStyle; }
    QGroupBox* m_sizeGroup = nullptr;

private:
    void OnFactoryDefaults();
    void OnFunctionDefaults();
    void OnColour(int buttonId);
    void OnWidthChosen(int comboId);
    void PlacePreview();

    bool m_bStyle;
    QGroupBox* m_sample = nullptr;
    std::unique_ptr<CLumox12> m_preview;
    QRect m_previewRect;
    QRadioButton* m_factory = nullptr;
    QRadioButton* m_function = nullptr;
    QComboBox* m_borderOff = nullptr;
    QComboBox* m_bevelOff = nullptr;
    QComboBox* m_borderOn = nullptr;
    QComboBox* m_bevelOn = nullptr;
    QCheckBox* m_flashOff = nullptr;
    QCheckBox* m_flashOn = nullptr;
    bool m_bLoading = false;
};

// "Color" of a volume key: one text, the OFF look and the button style
// (combo 634); the ON controls stay on the page, hidden and disabled.
class CKeyStyleColorPage : public CKeyColorPage {
public:
    static constexpr int kStyleTemplateId = 1542;

    explicit CKeyStyleColorPage(CKeySetupSheet& sheet);

protected:
    void AddStyleControls(QWidget* parent) override;
    void LoadStyle() override;

private:
    QComboBox* m_style = nullptr;
};
