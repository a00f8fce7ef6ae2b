#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct CCardCageServices;
struct CCardSheetRequest;
struct CEditorData;
class CHintInfo;
class CKelvoKey;
class CQelMap;
class QPrinter;
class QWidget;
struct SZipRefusal;

// Where the editor asks the user for files, colours and printers and runs
// the dialogs and sheets of its screens, groups, backups, keys and cards.
// The editor holds one; tests give it one that answers by script. The
// stand-ins here open and save screens through a file chooser on the groups
// folder, run the card cage assignment dialog, answer a key's sheet with OK
// and leave it unchanged, and cancel everything else. The Report menu
// writes and shows its reports itself (RunReportCommand); the printed card
// cage assignment and the printed screens ask here for their printer.
class CEditorDialogs {
public:
    CEditorDialogs();
    virtual ~CEditorDialogs();
    CEditorDialogs(const CEditorDialogs&) = delete;
    CEditorDialogs& operator=(const CEditorDialogs&) = delete;

    // The printer of everything the editor prints: the page layout chosen in
    // Print Setup stays with it for the whole run. Made on first use.
    QPrinter& Printer();

    // Choosers.
    virtual std::optional<std::filesystem::path> ChooseOpenFile(QWidget* parent,
                                                                const std::filesystem::path& folder);
    virtual std::optional<std::filesystem::path> ChooseSaveFile(QWidget* parent,
                                                                const std::filesystem::path& folder,
                                                                const std::string& name);
    virtual std::optional<uint32_t> ChooseColour(QWidget* parent, uint32_t initial);
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer);
    // "Print Setup...": the page setup dialog on the printer; true for OK.
    virtual bool PageSetup(QWidget* parent, QPrinter& printer);

    // A screen chosen in the Screen Open or Save As dialog: its group and
    // file; an empty path opens a new screen.
    struct CScreenChoice {
        std::string group;
        std::filesystem::path path;
    };
    virtual std::optional<CScreenChoice> ScreenOpen(QWidget* parent, const std::string& group,
                                                    const std::string& screen);
    virtual std::optional<CScreenChoice> ScreenSaveAs(QWidget* parent, const std::string& group,
                                                      const std::string& screen);
    // The New Group dialog in its create mode: the new group's name.
    virtual std::optional<std::string> NewGroup(QWidget* parent);
    // Set User Group; IDOK when the registry's current group was set.
    virtual int SetUserGroup(QWidget* parent, CEditorData& data);
    virtual int ScreenCopy(QWidget* parent, const std::string& group, const std::string& screen);
    virtual int ScreenDelete(QWidget* parent, const std::string& group, const std::string& screen);

    // Configuration backup and restore.
    struct CRestoreResult {
        bool started = false;
        bool finished = false;
    };
    virtual CRestoreResult ConfigBackup(QWidget* parent, bool restore);
    // The archive of a compressed backup or restore; none for Cancel.
    virtual std::optional<std::filesystem::path> ZipTarget(QWidget* parent, bool restore);
    // Compresses the configuration into the archive, or expands it; 0 on
    // success, else a result of the configuration archive, with the reason
    // for a refusal in `refusal`.
    virtual int Zip(const std::filesystem::path& archive, SZipRefusal& refusal);
    virtual int Unzip(const std::filesystem::path& archive, SZipRefusal& refusal);

    // The key's "Button Function and Color Setup" sheet on a working copy of
    // the key; IDOK, IDCANCEL, or 32808 when "Start List" ended it.
    virtual int KeySheet(QWidget* parent, CKelvoKey& key, bool startFunction);
    // A card setup sheet (by its menu command) on the request's working map
    // and card; IDOK or IDCANCEL.
    virtual int CardSheet(QWidget* parent, uint32_t command, const CCardSheetRequest& request);
    // The "Card Cage Advanced Setup" sheet on a working map, its Help page
    // from the setup hints; IDOK or IDCANCEL.
    virtual int AdvancedSetup(QWidget* parent, CQelMap& map, CHintInfo* setupHints);
    // The card cage assignment dialog on a working map; IDOK for "Save".
    virtual int CardCage(QWidget* parent, CQelMap& map, const CCardCageServices& services);

private:
    std::unique_ptr<QPrinter> m_printer;
};
