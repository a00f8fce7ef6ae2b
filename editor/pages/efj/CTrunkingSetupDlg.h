#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>

class CEFJDatabase;
class CQelMap;
class QCheckBox;
class QPushButton;

// "Trunking System Setup": switches the EF Johnson Multi-Net II keys on
// and off for the system ("Enable", kept in the card cage map at once) and
// opens the trunking database's setup ("Setup", usable while enabled).
class CTrunkingSetupDlg : public QDialog {
public:
    static constexpr int kTemplateId = 267;
    static constexpr int kEnableId = 707;
    static constexpr int kSetupId = 708;

    // What the dialog needs of the editor: the map's save (which tells the
    // user of a failure), the main window's command post, and whether the
    // database was read from its file in this run (set once it is).
    struct CEditorHooks {
        std::function<bool()> saveMap;
        std::function<void(uint32_t)> postCommand;
        bool* efjRead = nullptr;
    };

    CTrunkingSetupDlg(CQelMap& map, CEFJDatabase& efj, CEditorHooks hooks, QWidget* parent);

    void OnEnable();
    void OnSetup();

private:
    // Reads efj.dat into the database unless this run read it already; a
    // file there that does not read is kept aside before it is replaced.
    void ReadDatabaseOnce();
    // Writes efj.dat; false after the user was told.
    bool SaveDatabase();

    CQelMap& m_map;
    CEFJDatabase& m_efj;
    CEditorHooks m_hooks;
    QCheckBox* m_pEnable;
    QPushButton* m_pSetup;
};
