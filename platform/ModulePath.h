#pragma once

#include <filesystem>

// The file of the loaded program or shared library that holds `code` (one
// of its functions), as an absolute path without "." or ".."; empty when
// the loader does not know it. The programs find the libraries they load
// at run time beside their own: the project's shared libraries lie in one
// folder, where they are built as where they are installed.
std::filesystem::path ModulePathOf(const void* code);
