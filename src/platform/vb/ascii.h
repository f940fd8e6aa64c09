#pragma once

#include <string_view>

namespace zv::vb {

/// A blank of the data files and number texts: space or tab.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// text equals lowerWord (written in lower case) when ASCII letters are compared without case.
constexpr bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

}  // namespace zv::vb
