#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/DispatchTypes.h"
#include "model/screens/CScreenFile.h"

class CKelvoKey;
class CEditorHost;
class CKelvowinView;
class CKeyDefault;

// The ProgID of the control that shows a key: its stored one, the key
// button control's when it has none.
std::string KeyProgId(const CKelvoKey& key);

// One screen being edited: its header and keys (the screen file's
// contents), its names and title, its file and modified flag. While the
// screen is shown every key owns a key button control that shows it.
class CKelvowinDoc {
public:
    using KeyList = CScreenFile::KeyList;

    explicit CKelvowinDoc(CEditorHost& editor);
    ~CKelvowinDoc();
    CKelvowinDoc(const CKelvowinDoc&) = delete;
    CKelvowinDoc& operator=(const CKelvowinDoc&) = delete;

    // A new empty screen named "screen<n>".
    void OnNewDocument(int number);
    // Reads a screen file and gives every key its control. False, with one
    // message, when the file cannot be read or no key control can be made
    // at all; the document is then unchanged.
    bool OnOpenDocument(const std::filesystem::path& path);
    // Writes the screen file atomically to the path. False, with a message
    // naming the file, when it cannot be written; the old file stays.
    bool OnSaveDocument(const std::filesystem::path& path);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    // Asks whether to save a modified screen; false cancels closing.
    bool SaveModified();
    // Where a recovery copy of the screen goes when the editor must end
    // without asking: beside its file with ".recovered" added (and ".2",
    // ".3"... when that name is taken), never over the file itself, and
    // named so that no screen list takes it for a screen; an untitled
    // screen's in the groups folder, named as its file would be.
    std::filesystem::path RecoveryPath() const;
    // Ctrl+S: saves under the screen's file when it can be read and
    // written, else Save As. Nothing when the screen is unchanged.
    bool OnFileSave();
    bool SaveScreenAs();
    // The Screen Type dialog.
    void OnScreenType();
    void SetBackColor(uint32_t colour);

    // Group, name and title text from a path (the document's own when none).
    void UpdateNames(const std::filesystem::path* path = nullptr);

    // Makes a key at a point (snapped) with its control and adds it; null
    // when no control can be made.
    CKelvoKey* AddKey(const std::string& progId, int x, int y, const CKeyDefault* keyDefault, bool select);
    // Gives a key a new control window; false when it cannot be made.
    bool CreateKeyControl(CKelvoKey& key, const std::string& progId, HRESULT* result = nullptr);
    // After a load or paste: the control made, the key's values pushed into
    // it and the control disabled. False when the control cannot be made.
    bool ValidateKey(CKelvoKey& key, const std::string& progId, HRESULT* result = nullptr);
    // Removes the key from the screen and deletes it; nothing when it is
    // not one of the screen's keys.
    void RemoveKey(CKelvoKey* key);
    // An empty key (function type 0) that is not last moves to the end.
    void MoveKeyToEnd(CKelvoKey* key);
    void ShowAllControls();
    // Takes a key into the screen: at the head when it has a function type,
    // else at the tail.
    void InsertKey(std::unique_ptr<CKelvoKey> key);
    // Deletes a key that is not (or no longer) in the list.
    void DeleteKey(std::unique_ptr<CKelvoKey> key);

    CKelvowinView* GetFirstView() const { return m_pView; }
    void SetView(CKelvowinView* view) { m_pView = view; }
    CEditorHost& Editor() const { return m_editor; }

    const std::filesystem::path& GetPathName() const { return m_path; }
    void SetPathName(const std::filesystem::path& path) { m_path = path; }
    const std::string& GetTitle() const { return m_strTitle; }

    KeyList& Keys() { return m_file.Keys(); }
    const KeyList& Keys() const { return m_file.Keys(); }
    CScreenFile& File() { return m_file; }
    // The screen header.
    CDocInfo& Info() { return m_file.m_info; }
    const CDocInfo& Info() const { return m_file.m_info; }

    // Loaders that only read the data (the reports) set it: no control is made.
    int m_bNoControls = 0;
    std::string m_strGroup;
    std::string m_strName;
    std::string m_strTitleText;

private:
    // Gives every key its control; false when the key button control
    // itself cannot be made (then no key is dropped).
    bool ValidateAllKeys();
    bool PathReadWrite() const;

    CEditorHost& m_editor;
    CScreenFile m_file;
    CKelvowinView* m_pView = nullptr;
    std::filesystem::path m_path;
    std::string m_strTitle;
    bool m_bModified = false;
    // While a loaded screen's controls are made: one wait cursor for all.
    bool m_bMakingControls = false;
};
