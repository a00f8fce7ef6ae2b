/*
 * Keeps one edited screen in step across its key list, the keys' controls, its file and its names.
 * Opening reads into a separate object, moves the keys in, sets the names and then makes the
 * controls. A new key gets its control first and joins the list only on success; a removed key
 * leaves the list, the view and the macro recording before it is freed. Saving writes to the
 * current file when that can be read and written, and otherwise goes through Save As, which also
 * renames the document. The view may be null, so its uses are guarded.
 */
#include "editor/shell/design/CKelvowinDoc.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>

#include <QApplication>
#include <QCursor>
#include <QMainWindow>

#include "control/host/CControlHost.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/CScreenTypeDialog.h"
#include "editor/shell/design/KeyOperations.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "widgets/CWaitCursor.h"

namespace fs = std::filesystem;

namespace {

std::string ScreenCaption(const std::string& verb) {
    return "Varenta NT - Screen " + verb;
}

// Only the first occurrence is replaced; text without the marker comes back unchanged.
std::string Replace(std::string text, const std::string& marker, const std::string& value) {
    const size_t at = text.find(marker);
    if (at != std::string::npos) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// A failure to make the key button control itself, rather than one key's
// odd ProgID: the class is not registered or its library cannot be loaded.
bool ControlUnavailable(HRESULT result) {
    return result == CControlHost::REGDB_E_CLASSNOTREG || result == CControlHost::CO_E_DLLNOTFOUND ||
           result == CControlHost::CO_E_ERRORINDLL;
}

}  // namespace

std::string KeyProgId(const CKelvoKey& key) {
    // A key written without a control (by the position's tools) is shown by
    // the key button control.
    return key.m_strKeyTextE.empty() ? std::string(CLumox12::kProgId) : key.m_strKeyTextE;
}

CKelvowinDoc::CKelvowinDoc(CEditorHost& editor) : m_editor(editor) {}

// The macro recording lies in the editor's data, outside this document, so it must let go of the
// keys before m_file frees them.
CKelvowinDoc::~CKelvowinDoc() {
    for (const auto& key : m_file.Keys()) {
        m_editor.Data().m_macro.ForgetMacroKey(key.get());
    }
}

// With no path the group is empty, so number 3 gives the title "screen3" and the title text " -
// screen3".
void CKelvowinDoc::OnNewDocument(int number) {
    m_strTitle = "screen" + std::to_string(number);
    UpdateNames();
}

bool CKelvowinDoc::OnOpenDocument(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // A path that names nothing is not a file of the wrong format.
        CMessageBox::Show("The screen file " + path.string() + " was not found.", "Varenta NT",
                          MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // Loading into a local object keeps a file of the wrong format from disturbing the keys and
    // header held here.
    CScreenFile file;
    if (!file.LoadFile(path)) {
        CMessageBox::Show("Unexpected file format.\n" + path.string(), "Varenta NT", MessageButtons::Ok,
                          MessageIcon::Error);
        return false;
    }
    m_file.m_info.CopyFrom(file.m_info);
    m_file.Keys() = std::move(file.Keys());
    m_path = path;
    m_strTitle = path.filename().string();
    // The names must be set before the controls are made, because CreateKeyControl copies the
    // title text into each key.
    UpdateNames(&path);
    if (!ValidateAllKeys()) {
        return false;
    }
    return true;
}

bool CKelvowinDoc::ValidateAllKeys() {
    if (m_bNoControls != 0) {
        return true;
    }
    // One wait cursor and one raise of the selection marks for the whole screen.
    CWaitCursor wait;
    // While this is set, CreateKeyControl skips its own wait cursor and its raise of the selection
    // marks. Each way out below has to clear it.
    m_bMakingControls = true;
    // Failed keys are gathered first, since RemoveKey erases from the list this loop is walking.
    std::vector<CKelvoKey*> failed;
    for (const auto& key : m_file.Keys()) {
        HRESULT result = S_OK;
        if (ValidateKey(*key, KeyProgId(*key), &result)) {
            continue;
        }
        // Both conditions are needed: a key naming some other control that is not registered is
        // merely dropped, and the rest of the screen still opens.
        if (ControlUnavailable(result) && EqualsIgnoreAsciiCase(KeyProgId(*key), CLumox12::kProgId)) {
            // The key button control cannot be made at all: the screen is not
            // opened rather than emptied of its keys.
            m_bMakingControls = false;
            // Controls already made are released, but the keys themselves stay in the list.
            for (const auto& other : m_file.Keys()) {
                other->m_pControl.reset();
            }
            CMessageBox::Show("The key button control \"" + std::string(CLumox12::kProgId) +
                                  "\" cannot be made: it is not registered or its library is missing.\n"
                                  "The screen " +
                                  m_path.string() + " is not opened.",
                              "Varenta NT", MessageButtons::Ok, MessageIcon::Error);
            return false;
        }
        failed.push_back(key.get());
    }
    m_bMakingControls = false;
    if (m_pView != nullptr) {
        m_pView->RaiseOverlay();
    }
    for (CKelvoKey* key : failed) {
        LogLine("kelvowin: a key of " + m_path.string() + " whose control \"" + key->m_strKeyTextE +
                "\" cannot be made is dropped");
        // RemoveKey also sets the modified flag, so a screen that lost keys while loading asks to
        // be saved when it closes.
        RemoveKey(key);
    }
    return true;
}

bool CKelvowinDoc::OnSaveDocument(const fs::path& path) {
    std::error_code ec;
    // This is asked before the save, so that the message speaks of previous contents only if there
    // was a file.
    const bool existed = fs::exists(path, ec);
    if (m_file.SaveFile(path)) {
        SetModifiedFlag(false);
        return true;
    }
    CMessageBox::Show("The screen could not be saved to " + path.string() + "." +
                          (existed ? "\nThe file keeps its previous contents." : ""),
                      ScreenCaption("Save"), MessageButtons::Ok, MessageIcon::Error);
    return false;
}

bool CKelvowinDoc::PathReadWrite() const {
    // An untitled screen has an empty path and answers false, which sends its callers to Save As.
    return !m_path.empty() && ::access(m_path.c_str(), R_OK | W_OK) == 0;
}

bool CKelvowinDoc::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const std::string text =
        m_strGroup.empty() ? Replace("Screen:  %1  (not in any group yet)\nSave changes?", "%1", m_strName)
                           : Replace(Replace("Screen:  %1  (in group %2)\nSave changes?", "%1", m_strName),
                                     "%2", m_strGroup);
    const int answer = CMessageBox::Show(text, ScreenCaption("Save Changes"), MessageButtons::YesNoCancel,
                                         MessageIcon::Question);
    if (answer == IDCANCEL) {
        return false;
    }
    if (answer == IDNO) {
        // Declining clears the flag, so a second call during the same closing does not ask again.
        SetModifiedFlag(false);
        return true;
    }
    if (PathReadWrite()) {
        // The save's own result is returned: a failed save, like a cancelled Save As, stops the
        // closing and keeps the changes on screen.
        return OnSaveDocument(m_path);
    }
    return SaveScreenAs();
}

fs::path CKelvowinDoc::RecoveryPath() const {
    // An untitled "screen3" gets SCREEN3.SCN.recovered in the groups folder; a saved screen keeps
    // its full file name in front of the suffix.
    const fs::path first = m_path.empty() ? GroupsFolder() / (ToUpperAscii(m_strTitle) + ".SCN.recovered")
                                          : fs::path(m_path.string() + ".recovered");
    fs::path path = first;
    std::error_code ec;
    // Looking at the link itself makes a dangling link count as taken, which a plain existence
    // test would miss. Numbering starts at 2 because the first name has no number.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) {
        path = first.string() + "." + std::to_string(n);
    }
    return path;
}

bool CKelvowinDoc::OnFileSave() {
    if (PathReadWrite()) {
        // Only a changed screen is written, so every other file keeps its bytes.
        return !IsModified() || OnSaveDocument(m_path);
    }
    return SaveScreenAs();
}

// The names and path change only after the file is written, so a cancelled dialog or failed save
// leaves the document tied to its old file.
bool CKelvowinDoc::SaveScreenAs() {
    CEditorData& data = m_editor.Data();
    CEditorDialogs& dialogs = m_editor.Dialogs();
    QWidget* parent = &m_editor.Window().MainWindow();
    // A screen needs a group to go in, so when there is none one is made first; giving that up
    // ends the save.
    if (CountSubfolders(GroupsFolder()) == 0) {
        const std::optional<std::string> group = dialogs.NewGroup(parent);
        if (!group || group->empty()) {
            return false;
        }
        data.m_strWorkGroup = *group;
    }
    const std::string group = GetGroupOfPath(m_path);
    std::string name;
    // A name is suggested only for a screen that already lies in a group; otherwise the dialog
    // starts with an empty one.
    if (!group.empty()) {
        name = m_strTitle;
        StripExtension(name);
    }
    const std::optional<CEditorDialogs::CScreenChoice> choice = dialogs.ScreenSaveAs(parent, group, name);
    if (!choice || choice->path.empty()) {
        return false;
    }
    // Screen files are named in upper case; the folders above are the root's own.
    fs::path path = choice->path.parent_path() / ToUpperAscii(choice->path.filename().string());
    std::error_code ec;
    // An existing target without write access is given owner write permission before the save.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    // Another open screen may be using the chosen file, so it is closed before that file is
    // replaced. Saving onto the document's own path skips this.
    if (!SamePathIgnoringCase(path, m_path)) {
        m_editor.CloseOpenScreen(path, this);
    }
    bool saved = false;
    {
        CWaitCursor wait;
        saved = OnSaveDocument(path);
    }
    if (!saved) {
        return false;
    }
    // The old title must be removed before UpdateNames overwrites m_strTitleText, as that text is
    // what identifies it to the window.
    m_editor.Window().RemoveScreenTitle(m_strTitleText);
    m_path = path;
    m_strTitle = path.filename().string();
    UpdateNames();
    m_editor.Window().AddScreenTitle(m_strTitleText, true);
    data.m_strWorkGroup = choice->group;
    return true;
}

void CKelvowinDoc::OnScreenType() {
    CScreenTypeDialog dialog(&m_editor.Window().MainWindow());
    dialog.Load(m_file.m_info);
    // The dialog works on loaded values, and Store runs only after OK, so Cancel leaves both the
    // header and the modified flag alone.
    if (CMessageBox::RunModal(CScreenTypeDialog::kDialogId, "Screen Type", IDCANCEL, [&dialog] {
            return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
        }) != IDOK) {
        return;
    }
    dialog.Store(m_file.m_info);
    SetModifiedFlag();
}

void CKelvowinDoc::SetBackColor(uint32_t colour) {
    m_file.m_info.m_crBackground = colour;
    SetModifiedFlag();
}

// With a path, group and name both come from it; without one, the group comes from m_path and the
// name from m_strTitle. A file Menu.SCN in the group folder main gives the group "MAIN", the name
// "menu" and the title text "MAIN - menu".
void CKelvowinDoc::UpdateNames(const fs::path* path) {
    const fs::path file = path != nullptr ? *path : m_path;
    m_strGroup = ToUpperAscii(GetGroupOfPath(file));
    std::string name = path != nullptr ? path->filename().string() : m_strTitle;
    if (name.empty()) {
        name = "Untitled";
    }
    StripExtension(name);
    m_strName = ToLowerAscii(name);
    m_strTitleText = m_strGroup + " - " + m_strName;
}

CKelvoKey* CKelvowinDoc::AddKey(const std::string& progId, int x, int y, const CKeyDefault* keyDefault,
                                bool select) {
    std::unique_ptr<CKelvoKey> key;
    try {
        key = std::make_unique<CKelvoKey>(keyDefault);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CRect rect = GetKeyRect(*key);
    // The shift moves the default rectangle's corner to the point and keeps its size: a left edge
    // of 10 and an x of 50 shift it by 40.
    rect = rect.Offset(x - rect.left, y - rect.top);
    if (m_pView != nullptr) {
        m_pView->SnapRect(rect, 0);
    }
    SetKeyRect(*key, rect);
    // The key is not in the list yet, so a failure needs no removal there and leaves the selection
    // and modified flag untouched.
    if (!CreateKeyControl(*key, progId)) {
        DeleteKey(std::move(key));
        return nullptr;
    }
    KeyControl(*key)->SetEnabled(false);
    // The plain pointer is taken before the move, which empties the owning one; it stays valid
    // while the list holds the key.
    CKelvoKey* added = key.get();
    m_file.Keys().push_back(std::move(key));
    SetModifiedFlag();
    if (m_pView != nullptr) {
        m_pView->ClearSelection();
        if (select) {
            m_pView->SelectKey(added);
        }
    }
    return added;
}

// The old control is released before the new one is made, so after a failure the key has none. Its
// stored ProgID and label change only on success.
bool CKelvowinDoc::CreateKeyControl(CKelvoKey& key, const std::string& progId, HRESULT* result) {
    std::optional<CWaitCursor> wait;
    if (!m_bMakingControls) {
        wait.emplace();
    }
    key.m_pControl.reset();
    QWidget* parent = m_pView != nullptr ? m_pView->KeyParent() : nullptr;
    const CRect rect = GetKeyRect(key);
    std::unique_ptr<CLumox12> control =
        CLumox12::Create(m_editor.ControlHost(), progId, key, ToQRect(rect), parent, 1, result);
    if (control == nullptr) {
        return false;
    }
    // Raising puts keys with a function type above the empty ones. It can also cover the selection
    // marks, which is why they are raised again further down.
    if (key.m_wFunctionTypeId != 0) {
        control->Window()->raise();
    }
    key.m_pControl = std::move(control);
    key.m_strKeyTextE = progId;
    key.m_strKeyLabel = m_strTitleText;
    if (m_pView != nullptr && !m_bMakingControls) {
        m_pView->RaiseOverlay();
    }
    return true;
}

bool CKelvowinDoc::ValidateKey(CKelvoKey& key, const std::string& progId, HRESULT* result) {
    if (!CreateKeyControl(key, progId, result)) {
        return false;
    }
    CLumox12* control = KeyControl(key);
    // The values can be pushed only once the control exists, and ValidateKey disables it
    // afterwards, as AddKey does with its new control.
    PushKeyToControl(key, control);
    control->SetEnabled(false);
    return true;
}

void CKelvowinDoc::RemoveKey(CKelvoKey* key) {
    auto& keys = m_file.Keys();
    const auto it = std::find_if(keys.begin(), keys.end(), [key](const auto& k) { return k.get() == key; });
    if (it == keys.end()) {
        return;
    }
    // Ownership is taken out before the erase, so the pointer is still good while the view and the
    // macro recording drop it.
    std::unique_ptr<CKelvoKey> removed = std::move(*it);
    keys.erase(it);
    if (m_pView != nullptr) {
        m_pView->ForgetKey(removed.get());
    }
    DeleteKey(std::move(removed));
    SetModifiedFlag();
}

// The parameter owns the key and frees it on return, after the recording has forgotten it. The
// list is not touched, so a listed key must go through RemoveKey.
void CKelvowinDoc::DeleteKey(std::unique_ptr<CKelvoKey> key) {
    if (key != nullptr) {
        m_editor.Data().m_macro.ForgetMacroKey(key.get());
    }
}

void CKelvowinDoc::MoveKeyToEnd(CKelvoKey* key) {
    auto& keys = m_file.Keys();
    if (key == nullptr || key->m_wFunctionTypeId != 0 || keys.empty() || keys.back().get() == key) {
        return;
    }
    const auto it = std::find_if(keys.begin(), keys.end(), [key](const auto& k) { return k.get() == key; });
    if (it != keys.end()) {
        // Rotating by one closes the gap and keeps the others in order: moving B in A B C D gives
        // A C D B.
        std::rotate(it, it + 1, keys.end());
    }
}

void CKelvowinDoc::ShowAllControls() {
    for (const auto& key : m_file.Keys()) {
        // Keys may have no control, for instance when a reader has set m_bNoControls; they are
        // passed over.
        if (CLumox12* control = KeyControl(*key)) {
            control->Show();
        }
    }
}

// Keys with a function type thus come before empty ones: adding typed B to a list of typed A and
// empty E gives B, A, E. The key must not be null, and its control and the modified flag are left
// to the caller.
void CKelvowinDoc::InsertKey(std::unique_ptr<CKelvoKey> key) {
    auto& keys = m_file.Keys();
    if (key->m_wFunctionTypeId != 0) {
        keys.insert(keys.begin(), std::move(key));
    } else {
        keys.push_back(std::move(key));
    }
}
