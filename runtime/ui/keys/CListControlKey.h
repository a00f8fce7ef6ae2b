#pragma once

#include <string_view>

#include <QIcon>
#include <QList>

#include "runtime/keys/core/CListControlView.h"
#include "runtime/ui/keys/CReportListKey.h"

// A report list key its handler fills row by row: rows of a first text
// with an image of the key's image list, and further columns.
class CListControlKey : public CReportListKey, public CListControlView {
public:
    using CReportListKey::CReportListKey;

    void DeleteAllItems() override;
    void InsertItem(int row, std::string_view text, int image) override;
    void SetItemText(int row, int column, std::string_view text) override;
    void DeleteItem(int row) override;
    void EnsureVisible(int row) override;
    int GetItemCount() const override { return RowCount(); }

protected:
    // The images rows may show, by index; a row whose image is not listed
    // shows none.
    QList<QIcon> m_images;
};

// The audio distribution display: the selected channels and receivers, one
// per line, in a list without header over the key's drawn face.
class CListScreenKey : public CListControlKey {
public:
    using CListControlKey::CListControlKey;

    // The base set-up; a ready key then makes its list of one column as wide
    // as the face less 10. 1 when the list was made.
    int Setup(int initialValue, QWidget* parentView) override;
    // The key's button drawing under the list.
    void Paint(CCanvas* canvas) override;
};

// The voted caller message display: unit ids with an emergency (image 0)
// or ordinary (image 1) picture, and the columns its settings show.
class CVotedAniListKey : public CListControlKey {
public:
    // The pictures are 24 by 24.
    static constexpr int kImageSize = 24;

    using CListControlKey::CListControlKey;

    // Needs the key's voted display settings, else 0; columns "Caller
    // Name", then those shown of "Time", "Date", "Caller ID" (centred),
    // "Group" and "Voted Channel".
    int Setup(int initialValue, QWidget* parentView) override;

    // The two pictures: 0 emergency, 1 ordinary.
    static QIcon EmergencyImage();
    static QIcon OrdinaryImage();
};
