#pragma once

#include <string>

#include <QPointer>

#include "runtime/keys/e911/CTddMessageListView.h"
#include "runtime/ui/keys/CScreenKey.h"

class QListWidget;

// The key view of the E911 TDD message list: the group's stored messages in
// a list box over the key's face, from which the operator picks the one the
// group's Message Send key sends.
class CTddListKey : public CScreenKey, public CTddMessageListView {
public:
    // The list box's child window id.
    static constexpr int kListId = 1000;

    using CScreenKey::CScreenKey;
    // Deletes the list box when the screen view has not done so already.
    ~CTddListKey() override;

    // The base set-up; a ready key with its message list then makes a new
    // list box of every message, in order, over the face. Without the
    // message list: 0.
    int Setup(int initialValue, QWidget* parentView) override;
    // Has the list box repainted.
    void Paint(CCanvas* canvas) override;

    // The selected message; -1 when none is selected or there is no list.
    int GetSelection() const override;
    // Message n of the key's list (empty past its end).
    std::string GetMessageText(int row) const override;

    QListWidget* GetList() const;

private:
    // The list box is a child of the screen view, which deletes it when it
    // goes first.
    QPointer<QListWidget> m_pList;
};
