#pragma once

#include <string>
#include <string_view>

#include <QPointer>

#include "runtime/keys/paging/CEncoderStackView.h"
#include "runtime/ui/keys/CScreenKey.h"

class QListWidget;

// The encoder stack: a list box of the stacked pages under a title line
// drawn on the key's face.
class CListBoxScreenKey : public CScreenKey, public CEncoderStackView {
public:
    // The title keeps at most this many characters.
    static constexpr size_t kMaxTitle = 41;

    using CScreenKey::CScreenKey;
    // Deletes the list box when the screen view has not done so already.
    ~CListBoxScreenKey() override;

    // The base set-up; a ready key then makes a new list box over its up
    // face below one line of title. 1 when the list box was made.
    int Setup(int initialValue, QWidget* parentView) override;
    // The title, when there is one, at the face's top left; nothing filled.
    void DrawCaption(int band, CKeyLook* look, CCanvas* canvas) override;

    // No redraw: the title shows at the next paint.
    void SetTitle(std::string_view title) override;
    void SetLine(std::string_view text, int n) override;
    void DeleteLastLine() override;
    void ClearLines() override;
    void DeleteSelectedLine() override;
    int GetSelection() const override;

    const std::string& GetTitle() const { return m_strTitle; }
    QListWidget* GetList() const;
    // The list's lines, top to bottom.
    std::vector<std::string> Lines() const;

private:
    QPointer<QListWidget> m_pList;
    std::string m_strTitle;
};
