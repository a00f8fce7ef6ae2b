#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

class CArchive;

// A list or array of strings in the framework's form: a collection count,
// then each string. Loading replaces what the list held; the count is checked
// against the bytes left and against `maxCount` before anything is read.
void SerializeStringList(CArchive& ar, std::vector<std::string>& list,
                         size_t maxCount = std::numeric_limits<size_t>::max());
