#pragma once

#include <string_view>

#include <QPointer>

#include "runtime/keys/e911/CTddTextView.h"
#include "runtime/ui/keys/CScreenKey.h"

class CTddFormView;

// The key view of the E911 TDD display: the TDD form (received and sent
// text) as a child window of the screen view over the key's face.
class CTddFormKey : public CScreenKey, public CTddTextView {
public:
    // The form's child window id.
    static constexpr int kFormId = 1000;

    using CScreenKey::CScreenKey;
    // Deletes the form when the screen view has not done so already.
    ~CTddFormKey() override;

    // The base set-up; a ready key then makes its form, titled "Tdd Form",
    // over the up face, and lays it out.
    int Setup(int initialValue, QWidget* parentView) override;
    // Has the form repainted.
    void Paint(CCanvas* canvas) override;

    // The form's operations; nothing before the form exists.
    void AppendReceivedChar(char c) override;
    void AppendSentText(std::string_view text) override;
    void ClearTexts() override;
    void SetTexts(std::string_view received, std::string_view sent) override;

    CTddFormView* GetForm() const;

private:
    // The form is a child of the screen view, which deletes it when it goes
    // first.
    QPointer<CTddFormView> m_pForm;
};
