#pragma once

#include <vector>

class QTreeWidget;

// Gives a list's columns their shares of its width, now and whenever the
// list is resized (shares 2, 1, 1: half, a quarter, a quarter).
void ShareListColumns(QTreeWidget* list, std::vector<int> shares);
