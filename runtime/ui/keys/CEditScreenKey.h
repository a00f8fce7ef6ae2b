#pragma once

#include <string>
#include <string_view>

#include <QPointer>

#include "runtime/keys/paging/CEncoderEntryView.h"
#include "runtime/ui/keys/CScreenKey.h"

class QLineEdit;

// The encoder entry display: a read-only edit field over the key's face
// showing the format prefix and the typed call code. The key draws its
// button under the field but no caption or status lines.
class CEditScreenKey : public CScreenKey, public CEncoderEntryView {
public:
    using CScreenKey::CScreenKey;
    // Deletes the field when the screen view has not done so already.
    ~CEditScreenKey() override;

    // The base set-up; a ready key then makes a new field over its up face.
    // 1 when the field was made.
    int Setup(int initialValue, QWidget* parentView) override;
    void DrawCaption(int band, CKeyLook* look, CCanvas* canvas) override;

    void AppendText(std::string_view text) override;
    void DeleteLastChars(int n) override;
    void ClearText() override;
    std::string GetText() const override;

    QLineEdit* GetEdit() const;

private:
    QPointer<QLineEdit> m_pEdit;
};
