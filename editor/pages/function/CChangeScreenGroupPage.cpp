/*
 * Fills the group list with the names of the folders that lie beside the group registry, leaving
 * everything else to the base page.
 */
#include "editor/pages/function/CChangeScreenGroupPage.h"

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "model/screens/GroupPaths.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kGroupListId = 1213;

}  // namespace

void CChangeScreenGroupPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    auto* groups = ControlAs<QComboBox>(kGroupListId);
    const auto registry = GroupRegistryPath();
    if (groups == nullptr || !registry) {
        return;
    }
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be read just ends the list early or
    // leaves it empty.
    for (std::filesystem::directory_iterator it(registry->parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec)) {
            combo_list::AddString(groups,
                                  QString::fromStdString(Cp1252ToUtf8(it->path().filename().string())), true);
        }
    }
}
