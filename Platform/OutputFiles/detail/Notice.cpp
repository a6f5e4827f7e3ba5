/*
 * Builds the notice in two buffers at construction: the line up to the cause, with causeRoom spare
 * bytes after it, and the tail with the staged path and newline; lineFor then only copies bytes.
 */
#include "OutputFiles/detail/Notice.hpp"

#include <cstring>

namespace OutputFiles::detail {

namespace {

constexpr std::string_view head = "cannot write ", middle = ": ended by ", tail = "; its new content is in ";

char* put(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

}  // namespace

Notice::Notice(std::string_view destination, std::string_view staged) {
    headLength_ = head.size() + destination.size() + middle.size();
    tailLength_ = tail.size() + staged.size() + 1;
    line_ = std::make_unique<char[]>(headLength_ + causeRoom + tailLength_);
    tail_ = std::make_unique<char[]>(tailLength_);
    put(put(put(line_.get(), head), destination), middle);
    *put(put(tail_.get(), tail), staged) = '\n';
}

std::string_view Notice::lineFor(const char* cause) {
    char* at = line_.get() + headLength_;
    // At most causeRoom characters are copied, so the tail always fits behind the cause; a longer
    // cause is cut.
    for (std::size_t i = 0; cause[i] && i < causeRoom; ++i) *at++ = cause[i];
    std::memcpy(at, tail_.get(), tailLength_);
    return {line_.get(), std::size_t(at - line_.get()) + tailLength_};
}

}  // namespace OutputFiles::detail
