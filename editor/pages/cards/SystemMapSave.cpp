#include "editor/pages/cards/SystemMapSave.h"

#include <filesystem>

#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"

bool SaveSystemMapTelling(CQelMap& map) {
    const std::filesystem::path path = CQelMap::SystemMapPath();
    // A file there that does not read as a system map is kept aside by the save.
    if (map.Save(path)) {
        return true;
    }
    CMessageBox::Show("The system map could not be written to " + path.string() + ".", "Varenta NT",
                      MessageButtons::Ok, MessageIcon::Error);
    return false;
}
