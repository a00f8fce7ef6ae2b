/*
 * Reads and writes whole files as raw bytes and gathers the configuration files of a folder tree
 * into a map, so that two trees compare equal exactly when the same relative paths hold the same
 * bytes.
 */
#include "tests/rack/integration/GroupsFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> ConfigurationFiles(const fs::path& groups) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(groups)) {
        std::string extension = entry.path().extension().string();
        // tolower is undefined for negative char values, hence the unsigned char parameter.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && (extension == ".dat" || extension == ".scn")) {
            // The key leaves out the root, so trees under different roots can be compared.
            files[entry.path().lexically_relative(groups).generic_string()] = ReadFileBytes(entry.path());
        }
    }
    return files;
}
