/*
 * Maps random bytes onto 62 letters and digits. If getrandom cannot fill them all without
 * blocking, a seed mixed from the clock and process id supplies each byte, shifted right seven
 * bits each time.
 */
#include "Runtime/RandomLetters.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Runtime {

std::string randomLetters(std::size_t count) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<unsigned char> bytes(count);
    if (::getrandom(bytes.data(), count, GRND_NONBLOCK) != ssize_t(count)) {
        auto seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ std::uint64_t(::getpid()) << 32;
        for (auto& b : bytes) b = static_cast<unsigned char>(seed >>= 7);
    }
    std::string made;
    // Byte 200 becomes index 200 % 62 = 14, the letter 'o'.
    for (const unsigned char b : bytes) made += letters[b % letters.size()];
    return made;
}

}  // namespace Runtime
