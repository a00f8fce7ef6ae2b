#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QListWidget;

// Fills a list of names (each item carrying its 16-bit id as item data),
// sorted by name without regard to case as a sorted list box sorts, and
// selects the first item whose name begins with the current name, without
// regard to case; nothing is selected when none does.
void FillNameSelectList(QListWidget& list, std::vector<std::pair<std::string, uint16_t>> names,
                        const std::string& current);

// The id of a list item.
uint16_t NameSelectId(const QListWidget& list, int row);
