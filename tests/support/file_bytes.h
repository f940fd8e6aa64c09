#pragma once

// A file's bytes, read and written whole, for tests that prepare files or check what was saved.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace zv::testing_support {

/// @brief The whole content of the file at path; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// @brief Makes bytes the whole content of the file at path, creating its folder where missing.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zv::testing_support
