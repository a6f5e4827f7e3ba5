#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Foundation {

// The text of an element of an update feed, gathered as the parser hands it over and kept to at
// most `longest` bytes, white space at its ends aside: nothing read from a feed then costs more
// than that to trim, weigh, compare, lay out or show, however much the feed holds (a feed may be
// megabytes). Text that went on past it is kept as its start, cut on a whole character, with an
// ellipsis after it, so that it is never taken for the whole: a version so cut reads as no
// version.
class FeedText {
public:
    // Far past any version, title or link a feed lists.
    static constexpr std::size_t longest = 1024;

    void append(std::string_view characters);
    void clear();
    // Whether text went on past `longest` bytes.
    bool wasCut() const { return cut_; }
    // Trimmed of white space and new lines at both ends, as the feed's readers take it.
    std::string trimmed() const;

private:
    std::string kept_;
    bool cut_ = false;
};

}  // namespace Foundation
