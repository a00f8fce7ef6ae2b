#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

class QComboBox;

// "Screen Copy": copies the screens selected in one group into another. The
// destination list marks the screens a copy would replace; the user cannot
// change its selection. The dialog copies the files itself and stays open.
class CScreenCopyDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 1539;

    CScreenCopyDialog(const std::string& group, const std::string& screen, CScreenHooks hooks,
                      QWidget* parent);

    std::string m_strSourceGroup;
    std::filesystem::path m_sourcePath;
    std::string m_strDestGroup;
    std::filesystem::path m_destPath;

private:
    void ChooseSource(const QString& group);
    void ChooseDestination(const QString& group);
    void OnSourceSelection();
    // Selects in the destination the screens selected in the source.
    void MarkDestination();
    // Puts the destination's selection back to what MarkDestination recorded.
    void KeepDestinationMarks();
    void UpdateDestinationCount();
    void OnCopy();

    CScreenHooks m_hooks;
    QComboBox* m_sourceCombo;
    QListWidget* m_source;
    QLabel* m_sourceCount;
    QComboBox* m_destCombo;
    QListWidget* m_dest;
    QLabel* m_destCount;
};
