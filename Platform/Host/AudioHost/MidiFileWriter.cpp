/*
 * Streams a Standard MIDI File: the constructor writes the MThd header, then each track runs
 * beginTrack, add for each event in tick order, and endTrack, and finish flushes and closes the
 * file once every announced track is done. Bytes gather in a 64 KiB buffer and reach the file
 * through flush. flushed_ counts the bytes handed over, so flushed_ plus the buffer's size is
 * always the next byte's file offset. Each track chunk starts with a zero length that endTrack
 * fills in, either in the buffer or by seeking back.
 */
#include "Host/AudioHost/MidiFileWriter.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "Host/AudioHost/BadInput.hpp"

namespace AudioHost {

namespace {

// Whether a file can hold the message as it stands: a channel message of the right length,
// system exclusive, or a complete meta event.
bool storable(std::span<const std::uint8_t> b) {
    if (b.empty()) return false;
    if (b[0] >= 0x80 && b[0] < 0xF0) {
        // Status bytes C0 to DF carry one data byte and the other channel messages carry two; e.g.
        // 0x90 0x3C 0x64 is three bytes and passes.
        const std::size_t length = (b[0] & 0xE0) == 0xC0 ? 2 : 3;
        if (b.size() != length) return false;
        for (std::size_t i = 1; i < b.size(); ++i)
            if (b[i] >= 0x80) return false;
        return true;
    }
    // System exclusive is stored with its length as a variable-length number after the status
    // byte, and four such bytes reach at most 0x0FFFFFFF.
    if (b[0] == 0xF0 || b[0] == 0xF7) return b.size() - 1 <= std::size_t(0x0FFFFFFF);
    if (b[0] == 0xFF && b.size() >= 3) {
        // FF type length data: the length must say what follows.
        std::size_t pos = 2;
        // The length is read as at most four variable-length bytes from index 2; e.g. FF 01 03 61
        // 62 63 reads 3 at index 2, leaves pos at 3, and three bytes follow, so it passes.
        std::uint64_t length = 0;
        while (pos < b.size() && pos < 6 && (b[pos] & 0x80)) length = (length << 7) | (b[pos++] & 0x7F);
        // Running off the end, or needing a fifth length byte, rejects the message.
        if (pos == b.size() || pos == 6) return false;
        length = (length << 7) | b[pos++];
        return b.size() - pos == length;
    }
    return false;
}

// A zero-length text meta event, which advanceTo places to bridge long gaps.
constexpr std::uint8_t emptyText[] = {0xFF, 0x01, 0x00};

}  // namespace

MidiFileWriter::MidiFileWriter(const std::string& file, std::string shownPath, int format, int ticksPerQuarterNote,
                               std::size_t tracks)
    : MidiFileWriter(std::fopen(file.c_str(), "wb"), std::move(shownPath), format, ticksPerQuarterNote, tracks) {}

MidiFileWriter::MidiFileWriter(std::FILE* file, std::string shownPath, int format, int ticksPerQuarterNote, std::size_t tracks)
    : file_(file), shown_(std::move(shownPath)), tracksLeft_(tracks) {
    // The header states the track count in two bytes; the file is closed here because a
    // constructor that throws runs no destructor.
    if (tracks > 0xFFFF) {
        if (file_) std::fclose(file_);
        throw BadInput("cannot write " + shown_ + ": a MIDI file holds at most 65535 tracks");
    }
    if (!file_) fail();
    // lseek fails on a pipe or socket, and that decides whether endTrack may seek back.
    seekable_ = ::lseek(::fileno(file_), 0, SEEK_CUR) >= 0;
    buffer_.reserve(1 << 16);
    putBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MThd\0\0\0\6"), 8));
    const unsigned shownFormat = tracks > 1 ? 1 : unsigned(format);
    // The division's top bit is cleared because a set bit would mean SMPTE timing; e.g. 480 ticks
    // become 0x01 0xE0.
    const std::uint8_t header[] = {0, std::uint8_t(shownFormat), std::uint8_t(tracks >> 8), std::uint8_t(tracks),
                                   std::uint8_t((ticksPerQuarterNote >> 8) & 0x7F), std::uint8_t(ticksPerQuarterNote)};
    putBytes(header);
}

MidiFileWriter::~MidiFileWriter() {
    if (file_) std::fclose(file_);
}

void MidiFileWriter::fail() const { throw BadInput("cannot write " + shown_ + ": " + std::strerror(errno)); }

void MidiFileWriter::flush() {
    // A file that cannot seek back to a track's length (a pipe) gets each track whole.
    if (!seekable_ && trackStart_ >= 0) return;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) fail();
    flushed_ += std::int64_t(buffer_.size());
    buffer_.clear();
}

void MidiFileWriter::putBytes(std::span<const std::uint8_t> bytes) {
    if (buffer_.capacity() - buffer_.size() < bytes.size()) {
        flush();
        // A block larger than the whole buffer bypasses it, unless a non-seekable file has a track
        // open; then the insert below grows the buffer past its reserve.
        if (bytes.size() > buffer_.capacity() && (seekable_ || trackStart_ < 0)) {  // a long system exclusive message: straight through
            if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail();
            flushed_ += std::int64_t(bytes.size());
            return;
        }
    }
    if (bytes.size() <= 4) {  // most events: no call into the library for a few bytes
        for (std::uint8_t b : bytes) buffer_.push_back(b);
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
}

void MidiFileWriter::putVariableLength(std::uint32_t value) {
    std::uint8_t bytes[5];
    int n = 0;
    // Seven bits go into each byte, lowest group first, with the continuation bit on all but the
    // first. They are written in reverse, so 200 gives 0x48 then 0x81 and is written 0x81 0x48.
    bytes[n++] = std::uint8_t(value & 0x7F);
    while (value >>= 7) bytes[n++] = std::uint8_t(0x80 | (value & 0x7F));
    while (n) put(bytes[--n]);
}

void MidiFileWriter::advanceTo(std::int64_t tick) {
    if (tick < now_) throw std::logic_error("track events out of tick order");
    // A gap too long for one delta is paid out in steps of longestDelta, each carried by an empty
    // text event; e.g. a gap of 0x10000005 writes one filler at 0x0FFFFFFF, then the delta 6.
    while (tick - now_ > longestDelta) {
        putVariableLength(std::uint32_t(longestDelta));
        putBytes(emptyText);
        now_ += longestDelta;
    }
    putVariableLength(std::uint32_t(tick - now_));
    now_ = tick;
}

void MidiFileWriter::beginTrack() {
    // Begin and end must alternate, and no more tracks may begin than the header announced.
    if (tracksLeft_ == 0 || trackStart_ >= 0) throw std::logic_error("a track begun out of turn");
    // This is the chunk's file offset, which endTrack uses to find the length field four bytes in.
    trackStart_ = flushed_ + std::int64_t(buffer_.size());
    putBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MTrk\0\0\0\0"), 8));
    now_ = 0;
    ++trackNumber_;
}

void MidiFileWriter::add(std::int64_t tick, std::span<const std::uint8_t> bytes) {
    if (!storable(bytes))
        throw BadInput("cannot write " + shown_ + ": track " + std::to_string(trackNumber_) +
                       " holds a message a MIDI file cannot store at tick " + std::to_string(tick));
    advanceTo(tick);
    // System exclusive is written as its status byte, then the count of the bytes after it, then
    // those bytes; any other message is written as given, status byte included.
    if (bytes[0] == 0xF0 || bytes[0] == 0xF7) {
        put(bytes[0]);
        putVariableLength(std::uint32_t(bytes.size() - 1));
        putBytes(bytes.subspan(1));
    } else {
        putBytes(bytes);
    }
}

void MidiFileWriter::endTrack(std::int64_t endTick) {
    advanceTo(std::max(endTick, now_));
    putBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("\xFF\x2F\0"), 3));
    const std::int64_t end = flushed_ + std::int64_t(buffer_.size());
    // The length leaves out the eight bytes of the chunk header.
    const std::uint64_t length = std::uint64_t(end - trackStart_ - 8);
    if (length > 0xFFFFFFFFu) {
        errno = EFBIG;
        fail();
    }
    const std::uint8_t bytes[] = {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                  std::uint8_t(length)};
    // The chunk header is still in the buffer, so it is patched there; a non-seekable file always
    // takes this branch because flush keeps the open track buffered.
    if (trackStart_ >= flushed_) {
        std::copy(std::begin(bytes), std::end(bytes), buffer_.begin() + (trackStart_ + 4 - flushed_));
    } else {
        flush();
        if (fseeko(file_, off_t(trackStart_ + 4), SEEK_SET) != 0 || std::fwrite(bytes, 1, 4, file_) != 4 ||
            fseeko(file_, off_t(end), SEEK_SET) != 0)
            fail();
    }
    trackStart_ = -1;
    --tracksLeft_;
}

void MidiFileWriter::finish() {
    if (tracksLeft_ != 0 || trackStart_ >= 0) throw std::logic_error("a MIDI file finished before all its tracks");
    flush();
    // file_ is cleared first so the destructor does not close the file again, even when fail
    // throws.
    std::FILE* file = std::exchange(file_, nullptr);
    const bool flushed = std::fflush(file) == 0;
    // fflush's errno is saved before fclose can change it, so a failed fflush is reported with its
    // own reason.
    const int error = errno;
    if (std::fclose(file) != 0 || !flushed) {
        errno = flushed ? errno : error;
        fail();
    }
}

}  // namespace AudioHost
