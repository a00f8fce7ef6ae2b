#pragma once

#include <filesystem>
#include <functional>
#include <optional>

// Writes one of the side files a page keeps (the operator logins, the ALI
// text layout) through `write`, telling the user what went wrong: a file
// there that does not read whole (`readable` says) is first kept beside it
// as "<name>.unreadable", and the user is told where; when it cannot be
// kept, or the write fails, the user is told and the result is false.
bool SaveSideFile(const std::optional<std::filesystem::path>& path,
                  const std::function<bool(const std::filesystem::path&)>& readable,
                  const std::function<bool(const std::filesystem::path&)>& write);
