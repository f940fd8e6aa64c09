/*
 * Resolves a path written with backslashes or slashes below a folder by walking its components
 * and, in each directory reached, picking the entry whose name matches exactly or else ignoring
 * ASCII case. SplitComponents cuts the text into components, MatchEntry lists a directory's sorted
 * entries through EntryNames and picks one, and ResolvePath appends the picked names until one
 * component finds no match, after which the rest go on as written.
 */
#include "platform/vb/paths.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace zv::vb {

namespace {

char AsciiLower(char c) {
    // Only A to Z are folded; other bytes, including those of multi-byte names, must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal is false for different lengths, so "brick" never
    // matches "brick3".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::vector<std::string_view> SplitComponents(std::string_view relative) {
    std::vector<std::string_view> components;
    while (!relative.empty()) {
        // For the last component find_first_of gives npos and substr takes the rest;
        // "\Graphics\Brick3.gif" yields "", "Graphics", "Brick3.gif", and the empty one is
        // dropped.
        const std::size_t end = relative.find_first_of("\\/");
        const std::string_view part = relative.substr(0, end);
        if (!part.empty() && part != ".") components.push_back(part);
        if (end == std::string_view::npos) break;
        relative.remove_prefix(end + 1);
    }
    return components;
}

// The sorted entry names of dir; empty when it cannot be read.
std::vector<std::string> EntryNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    // The error_code overloads never throw; a failure while reading stops the loop, keeping the
    // names gathered so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Sorting makes the case-blind fallback choose the same entry whatever the directory's order,
    // e.g. "A.gif" before "a.gif".
    std::sort(names.begin(), names.end());
    return names;
}

// The entry of dir that component names: exact first, then ignoring case; empty if none.
std::string MatchEntry(const std::filesystem::path& dir, std::string_view component) {
    const std::vector<std::string> names = EntryNames(dir);
    if (std::find(names.begin(), names.end(), component) != names.end()) {
        return std::string(component);
    }
    const auto folded = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return EqualIgnoringAsciiCase(name, component);
    });
    return folded != names.end() ? *folded : std::string();
}

}  // namespace

std::filesystem::path ProgramFolder() {
    // read_symlink throws filesystem_error when the link cannot be read.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path ResolvePath(const std::filesystem::path& folder, std::string_view relative) {
    std::filesystem::path result = folder;
    bool searching = true;
    for (const std::string_view component : SplitComponents(relative)) {
        // ".." is never looked up but does not stop the search, so later components are still
        // matched in the directory it leads to.
        if (searching && component != "..") {
            const std::string match = MatchEntry(result, component);
            if (!match.empty()) {
                result /= match;
                continue;
            }
            searching = false;  // nothing below a missing component can exist
        }
        result /= component;
    }
    return result;
}

}  // namespace zv::vb
