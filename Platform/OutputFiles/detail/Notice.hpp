#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

namespace OutputFiles::detail {

// The line that names a staged copy kept by an ending: "cannot write DESTINATION: ended by CAUSE;
// its new content is in STAGED". Made whole when the write-over starts, with room for the cause,
// which only the ending knows; so the ending formats nothing, allocates nothing, and the line has
// the whole of both paths, however long.
class Notice {
public:
    Notice(std::string_view destination, std::string_view staged);
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // The line for `cause` (cut at the room kept for it), in the notice's own storage.
    // Async-signal-safe.
    std::string_view lineFor(const char* cause);

    static constexpr std::size_t causeRoom = 64;

private:
    std::unique_ptr<char[]> line_;
    std::unique_ptr<char[]> tail_;
    std::size_t headLength_ = 0, tailLength_ = 0;
};

}  // namespace OutputFiles::detail
