// What a text field with the keyboard costs a frame, by the length of its line: its render node
// (the line's place, the caret, what shows), the drawing and the rasterising. A field draws only
// what shows of its line: the figures stay level however long the line grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CoreGraphics/CGContext.hpp"
#include "Dispatch/Clock.hpp"
#include "SwiftUI/SwiftUI.hpp"

namespace {

void BM_FocusedFieldFrame(benchmark::State& state) {
    Dispatch::Clock::shared().useVirtualTime(1000.0);
    auto text = std::make_shared<std::string>();
    while (text->size() < std::size_t(state.range(0))) *text += "0123456789 ";
    text->resize(std::size_t(state.range(0)));
    SwiftUI::Binding<std::string> binding([text] { return *text; }, [text](std::string v) { *text = std::move(v); });
    SwiftUI::ViewGraph g(SwiftUI::AnyView(SwiftUI::TextField("", binding).frame(120, 24)), {160, 40});
    g.update();
    g.click({80, 20});
    // The caret at the end: the line scrolled as far as it goes.
    g.pressKey(SwiftUI::KeyPress::of({"\xEF\x9C\xAB"}));
    bool wider = false;
    for (auto _ : state) {
        // A new size each frame: the field is placed, its node made and drawn again.
        g.setSize({wider ? 161.0 : 160.0, 40});
        wider = !wider;
        g.update();
        CoreGraphics::CGContext context(g.size(), true, 2);
        g.renderTree().draw(context);
        benchmark::DoNotOptimize(context.makeImage());
    }
}
BENCHMARK(BM_FocusedFieldFrame)->Arg(16)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
