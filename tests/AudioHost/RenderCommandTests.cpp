/*
 * Drives the auhost command through HostFixture and checks the event lists and MIDI files it
 * writes, along with its summary line. Text inputs hold one event per line as a tick and hex
 * bytes, and a param line changes a parameter at a given time. Each test writes its input, runs
 * auhost with its options and then compares the output file, stdout and stderr. Some tests also
 * inspect the units the fixture's source made and the cycles each unit was rendered in. A shift
 * parameter moves notes later by a number of samples, and other events keep their time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <thread>

#include "Host/AudioHost/EventList.hpp"
#include "Host/AudioHost/MidiFile.hpp"
#include "Host/AudioHost/MidiFileWriter.hpp"
#include "HostFixture.hpp"

using namespace AudioHostTests;
using AudioHost::EventList;
using AudioHost::MidiFile;
using AudioHost::MidiSong;

namespace {


using Bytes = std::vector<std::uint8_t>;
// Flattens a track into tick and byte pairs, so that whole tracks compare with EXPECT_EQ and print
// readably when they differ.
std::vector<std::pair<std::int64_t, Bytes>> eventsOf(const AudioHost::MidiTrack& track) {
    std::vector<std::pair<std::int64_t, Bytes>> events;
    for (std::size_t i = 0; i < track.size(); ++i) events.emplace_back(track.tick(i), Bytes(track.bytes(i).begin(), track.bytes(i).end()));
    return events;
}

}  // namespace

class RenderCommand : public HostFixture {};

// What the unit sends comes back in time order, events of one time in the order sent, so that
// the output is an event list again: the shifted notes go after the unshifted events they passed.
TEST_F(RenderCommand, EventListComesBackInTimeOrder) {
    // Shift starts at 100, so the first note on and off move to 100 and 700; the param line at 600
    // comes after that note off and sets shift to 300, so the note on at 601 lands at 901.
    write("in.txt",
          "0 90 3C 64\n"
          "10 B0 07 7F   # not a note: unshifted\n"
          "600 80 3C 00\n"
          "600 param 0 300\n"
          "601 90 3E 50\n"
          "700 C0 05\n");
    // Six lines count as events in, but the param line is consumed, so five come out.
    ASSERT_EQ(auhost({"render", "--set", "shift=100", path("in.txt"), path("out.txt")}), 0) << err();
    EXPECT_EQ(read("out.txt"),
              "10 B0 07 7F\n"
              "100 90 3C 64\n"
              "700 80 3C 00\n"
              "700 C0 05\n"
              "901 90 3E 50\n");
    EXPECT_EQ(err(), "");
    // At 44100 Hz, 300 samples is 6.8 ms, and the notes' shifts of 100 and 300 samples average
    // 200, or 4.5 ms.
    EXPECT_EQ(out(), path("in.txt") + " -> " + path("out.txt") +
                         ": 6 events in, 5 out; 2 of 2 notes moved, largest shift 6.8 ms, mean shift 4.5 ms\n");
    // Rendering the output again with the default shift of 0 must reproduce it, so the output is
    // itself a valid, ordered input.
    ASSERT_EQ(auhost({"render", path("out.txt"), path("again.txt")}), 0) << err();
    EXPECT_EQ(read("again.txt"), read("out.txt"));
}

TEST_F(RenderCommand, CyclesCarryTheirEventsAndMusicalContext) {
    // Events fall at samples 0, 99, 100 and 450, so blocks of 100 hold 2, 1, 0, 0 and 1 of them.
    write("in.txt", "0 90 3C 64\n99 80 3C 00\n100 90 3C 64\n450 80 3C 00\n");
    ASSERT_EQ(auhost({"render", "--block", "100", "--tempo", "90", "--time-signature", "3/4", "--start-beat", "2",
                      "--sample-rate", "48000", path("in.txt"), path("out.txt")}),
              0)
        << err();
    // A text input is rendered by a single unit.
    ASSERT_EQ(source_.made.size(), 1u);
    const auto& cycles = source_.made.back()->cycles;
    ASSERT_EQ(cycles.size(), 5u);  // samples 0...499: the last event is at 450
    const int events[] = {2, 1, 0, 0, 1};
    for (std::size_t k = 0; k < cycles.size(); ++k) {
        SCOPED_TRACE(k);
        // Each cycle advances the beat by its start sample times 90 BPM over 60 × 48000, e.g.
        // cycle 1 is at 2 + 100 × 90 / 2880000 = 2.003125.
        const double beat = 2 + double(k * 100) * 90 / (60.0 * 48000);
        EXPECT_EQ(cycles[k].sampleTime, double(k * 100));
        EXPECT_EQ(cycles[k].frames, 100u);
        EXPECT_EQ(cycles[k].tempo, 90);
        EXPECT_EQ(cycles[k].numerator, 3);
        EXPECT_EQ(cycles[k].denominator, 4);
        EXPECT_EQ(cycles[k].beat, beat);
        EXPECT_EQ(cycles[k].downbeat, 0);
        EXPECT_EQ(cycles[k].events, events[k]);
    }
}

TEST_F(RenderCommand, BlockSizeDoesNotChangeTheResult) {
    std::string input;
    // Events every 37 samples alternate note on and off, so the last is at 7363, and even a
    // 4096-sample block leaves a split.
    for (int i = 0; i < 200; ++i) input += std::to_string(i * 37) + (i % 2 ? " 80 40 00\n" : " 90 40 64\n");
    write("in.txt", input);
    std::string first;
    for (const char* block : {"1", "17", "64", "512", "4096"}) {
        ASSERT_EQ(auhost({"render", "--set", "shift=33", "--block", block, path("in.txt"), path("out.txt")}), 0) << err();
        // The block-1 run sets the reference that every larger block must match exactly.
        if (first.empty()) first = read("out.txt");
        EXPECT_EQ(read("out.txt"), first) << "block " << block;
    }
}

TEST_F(RenderCommand, PresetThenSettingsInOrderThenBypass) {
    write("in.txt", "0 90 3C 64\n");
    ASSERT_EQ(auhost({"render", "--preset", "Ten Milliseconds", path("in.txt"), path("a.txt")}), 0) << err();
    EXPECT_EQ(read("a.txt"), "441 90 3C 64\n");
    // Options apply left to right: shift 3, then the preset's 441, then 5, so 5 wins.
    ASSERT_EQ(auhost({"render", "--set=shift=3", "--preset=Ten Milliseconds", "--set", "shift=5", path("in.txt"), path("b.txt")}), 0);
    EXPECT_EQ(read("b.txt"), "5 90 3C 64\n");
    // Bypass leaves the note in place although shift is 5, and the summary then counts it as not
    // moved.
    ASSERT_EQ(auhost({"render", "--set", "shift=5", "--bypass", path("in.txt"), path("c.txt")}), 0);
    EXPECT_EQ(read("c.txt"), "0 90 3C 64\n");
    EXPECT_NE(out().find("0 of 1 notes moved"), std::string::npos) << out();
}

TEST_F(RenderCommand, MidiFileRunsEachInstrumentTrackThroughItsOwnUnit) {
    // 96 ticks per quarter at 9600 Hz: 120 BPM for the first beat (50 samples a tick), then
    // 60 BPM (100 samples a tick). A shift of 500 samples is 10 ticks, then 5.
    MidiSong song;
    song.ticksPerQuarterNote = 96;
    song.tracks.resize(3);
    song.tracks[0].add(0, Bytes{0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    song.tracks[0].add(96, Bytes{0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    song.tracks[1].add(0, Bytes{0xFF, 0x03, 0x04, 'D', 'r', 'u', 'm'});
    song.tracks[1].add(0, Bytes{0x99, 0x24, 0x64});
    song.tracks[1].add(5, Bytes{0xB9, 0x07, 0x64});
    song.tracks[1].add(10, Bytes{0xFF, 0x01, 0x01, 'x'});
    song.tracks[1].add(96, Bytes{0x89, 0x24, 0x00});
    song.tracks[2].add(192, Bytes{0x90, 0x30, 0x50});
    song.tracks[2].add(288, Bytes{0x80, 0x30, 0x00});
    song.tracks[2].setEndTick(400);
    MidiFile::write(song, path("in.mid"));

    // Track 0 holds no channel events, so only tracks 1 and 2 get units, hence two made.
    ASSERT_EQ(auhost({"render", "--sample-rate", "9600", "--set", "shift=500", path("in.mid"), path("out.mid")}), 0) << err();
    EXPECT_EQ(source_.made.size(), 2u);
    const MidiSong out = MidiFile::read(path("out.mid"));
    EXPECT_EQ(out.ticksPerQuarterNote, 96);
    ASSERT_EQ(out.tracks.size(), 3u);
    EXPECT_EQ(eventsOf(out.tracks[0]), eventsOf(song.tracks[0]));
    // Ordered by time; the host's own events come first among equal ticks.
    const std::vector<std::pair<std::int64_t, Bytes>> drums = {
        {0, {0xFF, 0x03, 0x04, 'D', 'r', 'u', 'm'}}, {5, {0xB9, 0x07, 0x64}}, {10, {0xFF, 0x01, 0x01, 'x'}},
        {10, {0x99, 0x24, 0x64}}, {101, {0x89, 0x24, 0x00}}};
    EXPECT_EQ(eventsOf(out.tracks[1]), drums);
    const std::vector<std::pair<std::int64_t, Bytes>> bass = {{197, {0x90, 0x30, 0x50}}, {293, {0x80, 0x30, 0x00}}};
    EXPECT_EQ(eventsOf(out.tracks[2]), bass);
    EXPECT_EQ(out.tracks[2].endTick(), 400);
    // this-> is needed because the local MidiSong named out hides the fixture's out(); 500 samples
    // at 9600 Hz is 52.1 ms, and meta events are not counted among the five.
    EXPECT_NE(this->out().find("5 events in, 5 out; 2 of 2 notes moved, largest shift 52.1 ms"), std::string::npos) << this->out();
    EXPECT_NE(this->out().find("(2 tracks)"), std::string::npos) << this->out();
}

TEST_F(RenderCommand, ListsParametersAndPresets) {
    ASSERT_EQ(auhost({"params"}), 0) << err();
    EXPECT_EQ(out(),
              "ADDRESS  IDENTIFIER       NAME               UNIT          RANGE        DEFAULT\n"
              "0        shift            Shift              samples       0...1000     0\n"
              "1        spare            Spare              generic       0...1        0\n");
    ASSERT_EQ(auhost({"presets"}), 0) << err();
    // The starts-with checks below use rfind at position 0; --help prints usage to stdout and
    // exits 0, while no arguments print it to stderr and exit 2.
    EXPECT_EQ(out(), "1. None - the defaults\n2. Ten Milliseconds - Shift 441 samples\n") << "the link to a web page is no preset";
    ASSERT_EQ(auhost({"--help"}), 0);
    EXPECT_EQ(out().rfind("usage: auhost render", 0), 0u);
    EXPECT_EQ(auhost({}), 2);
    EXPECT_EQ(err().rfind("usage: auhost render", 0), 0u);
}

// At 8000 Hz and 32767 ticks a quarter note a tick lasts an eighth of a sample: events the
// unit leaves in place keep their ticks, moved ones never land earlier, and the summary counts
// the notes whose ticks changed.
TEST_F(RenderCommand, TicksShorterThanASampleKeepTheirPlace) {
    MidiSong song;
    song.ticksPerQuarterNote = 32767;
    song.tracks.resize(1);
    for (int i = 0; i < 40; ++i) {
        // Each note number is unique and note on and note off differ in status, so every event's
        // bytes identify it alone in the loop below.
        song.tracks[0].add(i * 5 + i % 3, Bytes{0x90, std::uint8_t(40 + i), 0x64});
        song.tracks[0].add(i * 5 + 3, Bytes{0x80, std::uint8_t(40 + i), 0x00});
    }
    MidiFile::write(song, path("in.mid"));

    ASSERT_EQ(auhost({"render", "--sample-rate", "8000", path("in.mid"), path("out.mid")}), 0) << err();
    // With shift 0, converting ticks to samples and back must not drift, even though ticks are
    // much finer than samples.
    EXPECT_EQ(eventsOf(MidiFile::read(path("out.mid")).tracks[0]), eventsOf(song.tracks[0]));
    EXPECT_NE(out().find("0 of 40 notes moved"), std::string::npos) << out();

    // One sample at 4000 samples a quarter is about 8.2 ticks, so every event must come out
    // strictly later.
    ASSERT_EQ(auhost({"render", "--sample-rate", "8000", "--set", "shift=1", path("in.mid"), path("out.mid")}), 0) << err();
    const auto moved = eventsOf(MidiFile::read(path("out.mid")).tracks[0]);
    ASSERT_EQ(moved.size(), song.tracks[0].size());
    for (const auto& [tick, bytes] : moved)
        for (std::size_t i = 0; i < song.tracks[0].size(); ++i)
            if (std::equal(bytes.begin(), bytes.end(), song.tracks[0].bytes(i).begin(), song.tracks[0].bytes(i).end())) {
                EXPECT_GT(tick, song.tracks[0].tick(i)) << "a note moved later must not come out earlier";
            }
    EXPECT_NE(out().find("40 of 40 notes moved"), std::string::npos) << out();
}

// A gap as long as one event time can state, made longer by the unit, still gives a file that
// reads back with the note where the unit put it.
TEST_F(RenderCommand, AGapTheUnitLengthensStillMakesAValidFile) {
    const std::int64_t gap = AudioHost::MidiFileWriter::longestDelta;
    MidiSong song;
    song.ticksPerQuarterNote = 32767;
    song.tracks.resize(1);
    song.tracks[0].add(0, Bytes{0x90, 0x3C, 0x64});
    song.tracks[0].add(100, Bytes{0x80, 0x3C, 0x00});
    song.tracks[0].add(100 + gap, Bytes{0x90, 0x3E, 0x64});
    MidiFile::write(song, path("in.mid"));

    ASSERT_EQ(auhost({"render", "--set", "shift=1000", "--block", "4096", path("in.mid"), path("out.mid")}), 0) << err();
    const MidiSong out = MidiFile::read(path("out.mid"));
    // 120 BPM at 44100 Hz: 22050 samples a quarter note.
    const auto sample = std::llround(double(100 + gap) * 22050 / 32767) + 1000;
    const auto tick = std::llround(double(sample) * 32767 / 22050);
    ASSERT_GT(tick - 100, gap);
    const auto events = eventsOf(out.tracks[0]);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (std::pair<std::int64_t, Bytes>{tick, {0x90, 0x3E, 0x64}}));
}

// A rendered MIDI file whose track is longer than what the writer gathers before it writes goes
// through a FIFO whole: a pipe cannot seek back to the track's length.
TEST_F(RenderCommand, ALongMidiFileGoesThroughAFifo) {
    MidiSong song;
    song.ticksPerQuarterNote = 96;
    song.tracks.resize(2);
    // 20000 events a track make the file over 100000 bytes, long enough that the writer cannot
    // hold a track whole before writing.
    for (int i = 0; i < 40000; ++i) song.tracks[i % 2].add(i, Bytes{std::uint8_t(i % 2 ? 0x80 : 0x90), 0x3C, 0x40});
    MidiFile::write(song, path("in.mid"));
    ASSERT_GT(std::filesystem::file_size(path("in.mid")), 100000u);
    ASSERT_EQ(::mkfifo(path("pipe.mid").c_str(), 0600), 0);
    std::string got;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
    // thread before the render starts.
    std::thread reader([&] { got = read("pipe.mid"); });
    EXPECT_EQ(auhost({"render", path("in.mid"), path("pipe.mid")}), 0) << err();
    reader.join();
    // The bytes go to a regular file so that MidiFile::read can parse them.
    write("through.mid", got);
    const MidiSong back = MidiFile::read(path("through.mid"));
    ASSERT_EQ(back.tracks.size(), 2u);
    EXPECT_EQ(back.tracks[0].size(), song.tracks[0].size());
    EXPECT_EQ(back.tracks[1].size(), song.tracks[1].size());
    // The path must still be the FIFO, so the render wrote into it and did not replace it with a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.mid")));
}
