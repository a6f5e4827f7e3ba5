// What a bundle's font list at the size cap costs a program's start: reading and registering
// the list, and the first text laid out after the fonts changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Foundation/ResourceFile.hpp"

namespace {

namespace fs = std::filesystem;
using namespace CoreGraphics;

// A resources folder with one face and a list as large as a list may be, every line naming
// that face under a name of its own.
struct ListAtTheCap {
    fs::path folder;
    ListAtTheCap() {
        std::string pattern = (fs::temp_directory_path() / "vz-font-list-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        folder = pattern;
        fs::copy_file(VZ_BENCH_FONT, folder / "Face.ttf");
        std::string list;
        for (int i = 0;; ++i) {
            const std::string line = "Face-" + std::to_string(i) + " Face.ttf\n";
            if (list.size() + line.size() > Foundation::ResourceFile::largestFile) break;
            list += line;
        }
        std::ofstream(folder / "fonts.txt") << list;
    }
    ~ListAtTheCap() { fs::remove_all(folder); }
};

void BM_RegisterAListAtTheCap(benchmark::State& state) {
    const ListAtTheCap list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontRegistry::registerFonts(list.folder.string()));
        benchmark::DoNotOptimize(TextLayout::size(AttributedText("RESET 123", Font::named("Face-0", 14))));
    }
}
BENCHMARK(BM_RegisterAListAtTheCap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
