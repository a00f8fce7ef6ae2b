#pragma once

#include "platform/CFileSaveChooser.h"

// The program's file-save chooser: a QFileDialog over the active window, in
// the request's folder with its name, filter and default extension.
class CWidgetFileSaveHost final : public CFileSaveHost {
public:
    std::optional<std::filesystem::path> AskSaveFile(const CFileSaveRequest& request) override;
};
