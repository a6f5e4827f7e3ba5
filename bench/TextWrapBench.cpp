// What wrapping a text from outside costs, in every shape a server or a feed may send: an
// address far wider than its line, one long word, a long dotted number, letters with a
// thousand marks each, many short addresses, and many short paragraphs. The time should grow
// with the text's length, no faster: each shape's fitted complexity is N, its time per byte
// about the same at every length.
#include <benchmark/benchmark.h>

#include <pango/pango.h>

#include <string>
#include <vector>

#include "CoreGraphics/TextLayout.hpp"

namespace {

using namespace CoreGraphics;

// A message quoting an address of `slashes` path parts of one letter each.
std::string messageWithAddress(long slashes) {
    std::string address = "http://x.invalid";
    for (long i = 0; i < slashes; ++i) address += "/a";
    return "The update feed could not be loaded: the redirect to " + address + " is not followed";
}

// A word of `bytes` letters, with nothing pango breaks after but its letters.
std::string longWord(long bytes) {
    std::string word;
    while (long(word.size()) < bytes) word += "vantrelzellow";
    word.resize(std::size_t(bytes));
    return "The word " + word + " ends here";
}

// A version of `bytes` bytes: "1.1.1…2", as a feed may send one.
std::string dottedNumber(long bytes) {
    std::string version;
    while (long(version.size()) + 2 < bytes) version += "1.";
    return "Vantrel Zellow " + version + "2 is now available";
}

// `count` short addresses, a space between each two.
std::string manyAddresses(long count) {
    std::string text = "Mirrors:";
    for (long i = 0; i < count; ++i) text += " https://m" + std::to_string(i % 10) + ".example.com/a";
    return text;
}

// `count` lines, each a paragraph of its own.
std::string manyParagraphs(long count) {
    std::string text;
    for (long i = 0; i < count; ++i) text += "Mirror m" + std::to_string(i % 10) + ".example.com answered 503.\n";
    return text;
}

// Letters with a thousand combining accents each, a space between each two, `bytes` long:
// each letter is laid out whole.
std::string markedLetters(long bytes) {
    std::string letter = "W";
    for (int i = 0; i < 1000; ++i) letter += "\u0301";
    std::string text;
    while (long(text.size()) < bytes) text += letter + " ";
    return text;
}

void wrap(benchmark::State& state, const std::string& message) {
    const AttributedText text(message, Font::system(11));
    // A width of its own each time (pango counts 1/1024 point), so that no measurement is
    // remembered from before, in this run or an earlier one.
    static long widths = 0;
    for (auto _ : state) {
        const CGFloat width = 300 + double(widths++ % 4096) / 1024;
        benchmark::DoNotOptimize(TextLayout::size(text, width));
    }
    state.SetComplexityN(long(message.size()));
    state.counters["bytes"] = double(message.size());
    state.counters["per byte"] = benchmark::Counter(double(message.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}

void BM_WrapALongAddress(benchmark::State& state) { wrap(state, messageWithAddress(state.range(0))); }
BENCHMARK(BM_WrapALongAddress)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(48000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WrapALongWord(benchmark::State& state) { wrap(state, longWord(state.range(0))); }
BENCHMARK(BM_WrapALongWord)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WrapALongDottedNumber(benchmark::State& state) { wrap(state, dottedNumber(state.range(0))); }
BENCHMARK(BM_WrapALongDottedNumber)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WrapLettersWithManyMarks(benchmark::State& state) { wrap(state, markedLetters(state.range(0))); }
BENCHMARK(BM_WrapLettersWithManyMarks)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WrapManyShortAddresses(benchmark::State& state) { wrap(state, manyAddresses(state.range(0))); }
BENCHMARK(BM_WrapManyShortAddresses)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WrapManyShortParagraphs(benchmark::State& state) { wrap(state, manyParagraphs(state.range(0))); }
BENCHMARK(BM_WrapManyShortParagraphs)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// Why a long text is laid out a window at a time: pango finding where a whole paragraph of
// many short addresses may break, once. Pango 1.50 goes back over a run of "name.name/"
// pieces as far as the last end of a sentence for each of them, so this grows faster than
// the text.
void BM_PangoFindsTheBreaksOfManyShortAddresses(benchmark::State& state) {
    const std::string text = manyAddresses(state.range(0));
    const int characters = int(g_utf8_strlen(text.c_str(), long(text.size())));
    std::vector<PangoLogAttr> breaks(std::size_t(characters) + 1);
    for (auto _ : state) pango_default_break(text.c_str(), int(text.size()), nullptr, breaks.data(), characters + 1);
    state.SetComplexityN(long(text.size()));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_PangoFindsTheBreaksOfManyShortAddresses)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
