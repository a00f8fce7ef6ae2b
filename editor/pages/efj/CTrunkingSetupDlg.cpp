#include "editor/pages/efj/CTrunkingSetupDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/pages/efj/CEFJSetupPropertySheet.h"
#include "editor/pages/efj/EfjMenuCommands.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CRootFolder.h"
#include "platform/UnreadableFileCopy.h"
#include "widgets/AddControl.h"

namespace {

constexpr const char* kEfjFile = "c:\\vexl\\groups\\efj.dat";

bool Readable(const std::filesystem::path& path) {
    CEFJDatabase probe;
    return probe.LoadFile(path) != 0;
}

}  // namespace

CTrunkingSetupDlg::CTrunkingSetupDlg(CQelMap& map, CEFJDatabase& efj, CEditorHooks hooks, QWidget* parent)
    : QDialog(parent), m_map(map), m_efj(efj), m_hooks(std::move(hooks)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Trunking System Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("EF Johnson Multi-Net II"), this);
    auto* line = new QHBoxLayout(group);
    m_pEnable = AddControl<QCheckBox>(group, "707", QStringLiteral("Enable"));
    m_pSetup = AddControl<QPushButton>(group, "708", QStringLiteral("Setup"));
    line->addWidget(m_pEnable);
    line->addWidget(m_pSetup);
    layout->addWidget(group);
    auto* close = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const bool enabled = m_map.m_qelInfo.m_nEfjEnabled != 0;
    m_pEnable->setChecked(enabled);
    m_pSetup->setEnabled(enabled);
    connect(m_pEnable, &QCheckBox::clicked, this, &CTrunkingSetupDlg::OnEnable);
    connect(m_pSetup, &QPushButton::clicked, this, &CTrunkingSetupDlg::OnSetup);
}

void CTrunkingSetupDlg::OnEnable() {
    const bool enabled = m_pEnable->isChecked();
    m_pSetup->setEnabled(enabled);
    m_map.m_qelInfo.m_nEfjEnabled = enabled ? 1 : 0;
    if (enabled) {
        // A run that started without trunking has not read the database;
        // reading it now keeps Setup from replacing the file with only the
        // entries made from here on.
        ReadDatabaseOnce();
    }
    if (m_hooks.postCommand) {
        m_hooks.postCommand(enabled ? kCmdEnableEfjMenus : kCmdDisableEfjMenus);
    }
    if (m_hooks.saveMap) {
        m_hooks.saveMap();
    }
}

void CTrunkingSetupDlg::ReadDatabaseOnce() {
    if (m_hooks.efjRead != nullptr && *m_hooks.efjRead) {
        return;
    }
    // A file that does not read leaves the database as it is; the save
    // keeps the file aside before it writes a new one.
    if (const auto path = CRootFolder::Map(kEfjFile)) {
        m_efj.LoadFile(*path);
    }
    if (m_hooks.efjRead != nullptr) {
        *m_hooks.efjRead = true;
    }
}

bool CTrunkingSetupDlg::SaveDatabase() {
    const auto path = CRootFolder::Map(kEfjFile);
    bool saved = path.has_value();
    if (saved) {
        // A file that does not read is kept aside before it is replaced.
        saved = KeepCopyOfUnreadableFile(*path, Readable);
    }
    saved = saved && m_efj.SaveFile(*path) != 0;
    if (!saved) {
        page_messages::Show("Error saving EFJ settings to file");
    }
    return saved;
}

void CTrunkingSetupDlg::OnSetup() {
    ReadDatabaseOnce();
    CEFJSetupPropertySheet sheet(m_efj, this);
    sheet.GroupPage().m_nAssignable = static_cast<int>(std::min<uint32_t>(m_efj.m_dwDatabaseWord, 64));
    if (sheet.exec() != QDialog::Accepted) {
        return;
    }
    m_efj.m_dwDatabaseWord = static_cast<uint32_t>(sheet.GroupPage().m_nAssignable);
    SaveDatabase();
}
