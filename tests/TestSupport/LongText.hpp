#pragma once
#include <cstddef>
#include <string>

namespace TestSupport {

// A word of `length` letters and nothing else, nowhere a place where a line breaks between
// words: one part of a path wider than a line, or a word wider than any.
inline std::string lettersOnly(std::size_t length) {
    std::string word;
    while (word.size() < length) word += "vantrelzellow";
    word.resize(length);
    return word;
}

}  // namespace TestSupport
