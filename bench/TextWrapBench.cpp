// What wrapping a text costs when an address in it is far wider than its line, as a server's
// redirect may send one: the time should grow with the text's length, no faster.
#include <benchmark/benchmark.h>

#include <string>

#include "CoreGraphics/TextLayout.hpp"

namespace {

using namespace CoreGraphics;

// A message quoting an address of `slashes` path parts of one letter each.
std::string messageWithAddress(long slashes) {
    std::string address = "http://x.invalid";
    for (long i = 0; i < slashes; ++i) address += "/a";
    return "The update feed could not be loaded: the redirect to " + address + " is not followed";
}

void BM_WrapALongAddress(benchmark::State& state) {
    const AttributedText text(messageWithAddress(state.range(0)), Font::system(11));
    // A width of its own each time (pango counts 1/1024 point), so that no measurement is
    // remembered from before, in this run or an earlier one.
    static long widths = 0;
    for (auto _ : state) {
        const CGFloat width = 300 + double(widths++ % 4096) / 1024;
        benchmark::DoNotOptimize(TextLayout::size(text, width));
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(text.string().size());
}
BENCHMARK(BM_WrapALongAddress)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(48000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
