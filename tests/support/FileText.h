// FileText.h: the whole contents of a file as a string ("" when it cannot be read), and of
// every file in a folder.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline std::string readFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of FOLDER, hidden ones too, with its bytes, in name order.
inline std::vector<std::pair<std::string, std::string>> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.emplace_back(entry.path().filename(), readFileText(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testing_support
