/*
 * Runs a modal Qt save dialog filled from the request and returns the path picked, or nullopt on
 * cancel.
 */
#include "runtime/ui/CWidgetFileSaveHost.h"

#include <QApplication>
#include <QFileDialog>

std::optional<std::filesystem::path> CWidgetFileSaveHost::AskSaveFile(const CFileSaveRequest& request) {
    // "Text (*.txt) | *.txt": the part before the bar is the filter Qt shows.
    std::string filter = request.filter.substr(0, request.filter.find('|'));
    // Cutting at the bar leaves a trailing blank: "Text (*.txt) " becomes "Text (*.txt)". Without
    // a bar, find gives npos and the whole text stays.
    while (!filter.empty() && filter.back() == ' ') {
        filter.pop_back();
    }
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the operator type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QString::fromStdString(request.folder.string()));
    dialog.selectFile(QString::fromStdString(request.fileName));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!filter.empty()) {
        dialog.setNameFilter(QString::fromStdString(filter));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}
