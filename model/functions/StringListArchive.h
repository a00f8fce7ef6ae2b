#pragma once

#include <string>
#include <vector>

class CArchive;

// A list or array of strings in the framework's form: a collection count,
// then each string. Loading replaces what the list held; the count is checked
// against the bytes left before anything is read.
void SerializeStringList(CArchive& ar, std::vector<std::string>& list);
