/*
 * Checks a software rasteriser and shader-library loader that follow the Metal API. Tests register
 * C++ functions as shaders by name and list them in a text library kept in a test bundle. They
 * build pipeline states from that library, draw a full-screen quad into textures and read the
 * texels back. The Rasterizing fixture's pipeline and drawQuad helpers take every draw through one
 * order of calls: library, pipeline descriptor, render pass, command buffer, encoder, commit. The
 * Libraries tests cover loading failures, function lookup, pipeline validation and the shared test
 * switches that make factory calls return null.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Foundation/NSError.hpp"
#include "Metal/MTLCommandQueue.hpp"
#include "Metal/MTLDevice.hpp"
#include "Metal/ShaderFunction.hpp"
#include "Metal/MetalTestSupport.hpp"
#include "TestSupport/FifoGuard.hpp"

namespace {

using namespace Metal;
using namespace Metal::shading;

// Test shaders: a pass-through quad, a fragment that paints its interpolated position, one
// that counts how often each pixel is shaded, and one that reads inline bytes.
VertexOut passThrough(std::uint32_t id, const ShaderArguments& args) {
    VertexOut out;
    const auto* p = args.get<float2>(0);
    // Reads vertex id from the float2 array bound at slot 0. A missing binding, or an id at or
    // past length / sizeof(float2), yields the origin instead of reading past the bound bytes.
    // With kQuad bound (32 bytes), ids 0 to 3 are in range.
    float2 v = p && id < args.length(0) / sizeof(float2) ? p[id] : float2(0.0f);
    out.position = {v.x, v.y, 0, 1};
    // Maps clip space onto a unit square with its origin at the top left: (-1, 1) gives (0, 0) and
    // (1, -1) gives (1, 1). VaryingsAreInterpolatedAcrossTheQuad samples this mapping.
    out.varyings[0] = {(v.x + 1) / 2, (1 - v.y) / 2, 0, 0};
    return out;
}
float4 paintVarying(const FragmentIn& in, const ShaderArguments&) {
    return {in.varyings[0].x, in.varyings[0].y, 0, 1};
}
float4 paintPosition(const FragmentIn& in, const ShaderArguments&) { return {in.position.x, in.position.y, 0, 1}; }
float4 paintBytes(const FragmentIn&, const ShaderArguments& args) {
    // Slot 0 falls back to -1 and slot 1 to 7 when the binding cannot supply the type.
    // InlineBytesAreCopiedAndShortBindingsAreNotRead binds only two bytes at slot 1 and expects 7
    // in green.
    return {args.value<float>(0, -1.0f), float(args.value<std::uint32_t>(1, 7u)), 0, 1};
}
// Paints each pixel with where its run begins and how long it is, counting the runs.
std::atomic<int> runsShaded{0};
// The counter is atomic so that concurrent increments are not lost. Tests never reset it; they
// compare it before and after a draw. Each span gets its own start and length, so a pixel read
// back at x must satisfy start <= x < start + count.
void paintRun(const FragmentSpan& span, const ShaderArguments&, float4* out) {
    ++runsShaded;
    for (int i = 0; i < span.count; ++i) out[i] = {float(span.x), float(span.y), float(span.count), 1};
}
// Each registration runs at static initialisation and binds a name that kLibrary lists.
// notCompiledIn is listed but has no registration, which AFunctionMustBeBothListedAndCompiledIn
// relies on.
const RegisterShader r1("testQuadVertex", &passThrough);
const RegisterShader r5("testRunFragment", FragmentShader{&paintPosition, &paintRun});
const RegisterShader r2("testVaryingFragment", eachPixel<&paintVarying>);
const RegisterShader r3("testPositionFragment", eachPixel<&paintPosition>);
const RegisterShader r4("testBytesFragment", eachPixel<&paintBytes>);

// Four clip-space corners drawn as a triangle strip: (-1,-1), (-1,1), (1,-1), (1,1) cover the
// viewport with two triangles sharing a diagonal. The array is eight floats, 32 bytes, which the
// buffer check at the end expects.
constexpr float kQuad[] = {-1, -1, -1, 1, 1, -1, 1, 1};

// The library line supplies the label the tests check as "Tests". Each function line lists a name
// that newFunction may return, provided that name is also registered.
const char* kLibrary =
    "# test library\nlibrary Tests\nfunction testQuadVertex\nfunction testVaryingFragment\n"
    "function testPositionFragment\nfunction testBytesFragment\nfunction testRunFragment\nfunction notCompiledIn\n";

class Rasterizing : public MetalTest::MetalTest {
protected:
    // Builds a fresh library from a bundle named raster on each call and pairs the fixed quad
    // vertex shader with the named fragment. The format must match the target's for a draw to
    // happen, as APipelineOfAnotherFormatDrawsNothing shows.
    std::shared_ptr<MTLRenderPipelineState> pipeline(const std::string& fragment,
                                                     MTLPixelFormat format = MTLPixelFormat::rgba16Float) {
        auto library = device->newDefaultLibrary(*bundleWithLibrary("raster", kLibrary));
        MTLRenderPipelineDescriptor d;
        d.vertexFunction = library->newFunction("testQuadVertex");
        d.fragmentFunction = library->newFunction(fragment);
        d.colorAttachments[0].pixelFormat = format;
        return device->newRenderPipelineState(d);
    }
    // Draws the quad into a new w x h texture; the viewport defaults to the whole texture.
    std::shared_ptr<MTLTexture> drawQuad(int w, int h, const std::shared_ptr<MTLRenderPipelineState>& state,
                                         std::optional<MTLViewport> viewport = std::nullopt,
                                         MTLPixelFormat format = MTLPixelFormat::rgba16Float) {
        auto target = device->newTexture(MTLTextureDescriptor::texture2D(format, w, h));
        MTLRenderPassDescriptor pass;
        pass.colorAttachments[0].texture = target;
        // Clearing to opaque blue lets tests spot untouched pixels by z == 1. The position and
        // varying fragments all write z = 0.
        pass.colorAttachments[0].loadAction = MTLLoadAction::clear;
        pass.colorAttachments[0].clearColor = {0, 0, 1, 1};
        auto queue = device->newCommandQueue();
        auto buffer = queue->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(state);
        if (viewport) encoder->setViewport(*viewport);
        // The quad goes in as inline bytes at vertex slot 0, the slot passThrough reads.
        encoder->setVertexBytes(kQuad, sizeof(kQuad), 0);
        encoder->drawPrimitives(MTLPrimitiveType::triangleStrip, 0, 4);
        encoder->endEncoding();
        // Callers read the target as soon as this returns, so they rely on the work being done by
        // then. The inline bytes test checks the completed status right after commit.
        buffer->commit();
        return target;
    }
    // A fresh fixture is made for each test, so a thread count set in one test does not carry over
    // to another.
    std::shared_ptr<MTLDevice> device = MTLDevice::make(3);
};

// The two triangles of the quad shade every pixel exactly once, whatever the shape: the shared
// diagonal belongs to one of them only.
TEST_F(Rasterizing, AQuadShadesEveryPixelOnce) {
    auto state = pipeline("testPositionFragment");
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{7, 3}, std::pair{64, 64}, std::pair{101, 57}}) {
        // The count accumulates on the device, so each size is measured as a difference. For 7 x 3
        // exactly 21 invocations are expected, with none doubled on the diagonal.
        const auto before = device->fragmentInvocationCount();
        auto target = drawQuad(w, h, state);
        EXPECT_EQ(device->fragmentInvocationCount() - before, std::uint64_t(w * h)) << w << " x " << h;
        // Fragment positions are pixel centres, origin top left.
        EXPECT_EQ(target->read(0, 0).x, 0.5f);
        // For 101 x 57 the last pixel's centre has y = 56.5.
        EXPECT_EQ(target->read(w - 1, h - 1).y, float(h) - 0.5f);
    }
}

// The fragment stage gets each row's run of covered pixels in one call: at most one run per
// triangle and row, each pixel in the run that names it.
TEST_F(Rasterizing, TheFragmentStageShadesARunOfARowInOneCall) {
    struct Case {
        int w, h;
        std::optional<MTLViewport> viewport;
    } cases[] = {{1, 1, {}}, {7, 3, {}}, {101, 57, {}}, {64, 64, MTLViewport{5, 9, 30, 20, 0, 1}}};
    auto state = pipeline("testRunFragment");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const int before = runsShaded.load();
        auto target = drawQuad(c.w, c.h, state, c.viewport);
        // Each drawn row needs at least one run, and the two triangles give at most two per row;
        // hence the bounds rows and 2 * rows.
        const int rows = c.viewport ? int(c.viewport->height) : c.h;
        EXPECT_LE(runsShaded.load() - before, 2 * rows);
        EXPECT_GE(runsShaded.load() - before, rows);
        const int x0 = c.viewport ? int(c.viewport->originX) : 0, y0 = c.viewport ? int(c.viewport->originY) : 0;
        for (int y = y0; y < y0 + rows; ++y)
            for (int x = x0; x < x0 + (c.viewport ? int(c.viewport->width) : c.w); ++x) {
                const float4 run = target->read(x, y);
                // The run stored at a pixel must contain that pixel's x and name its row.
                ASSERT_TRUE(run.x <= float(x) && float(x) < run.x + run.z && run.y == float(y)) << "pixel " << x << ", " << y;
            }
    }
}

// The draw that finishes a pass tells the target's observer of every row once, after the pass
// began to change it; earlier draws do not, nor a pass that only clears, and any other change
// of the texels is told as a change.
TEST_F(Rasterizing, ThePassesLastDrawTellsTheTargetsObserverOfEachRowItFinished) {
    // The mutex serialises the notifications in case they arrive on more than one thread.
    struct Log : MTLTextureObserver {
        std::mutex mutex;
        int changes = 0;
        std::vector<int> finished;  // how often each row was told
        bool rowBeforeChange = false;
        void textureWillChange(const MTLTexture& t) override {
            std::lock_guard lock(mutex);
            ++changes;
            // Each change restarts the per-row tally, sized to the texture's height, so counts
            // reflect only notices since the latest change.
            finished.assign(std::size_t(t.height()), 0);
        }
        void rowsFinished(const MTLTexture&, int first, int end) override {
            std::lock_guard lock(mutex);
            // An empty tally means a row notice came before any change; the test expects this flag
            // to stay false.
            if (finished.empty()) rowBeforeChange = true;
            for (int y = first; y < end; ++y) ++finished[std::size_t(y)];
        }
    };
    auto state = pipeline("testPositionFragment");
    struct Case {
        const char* what;
        int draws;
        int changes;
        bool rowsTold;
    } cases[] = {{"one draw", 1, 1, true}, {"two draws", 2, 1, true}, {"a clear alone", 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = device->newTexture(MTLTextureDescriptor::texture2D(MTLPixelFormat::rgba16Float, 13, 37));
        auto log = std::make_shared<Log>();
        target->setObserver(log);
        MTLRenderPassDescriptor pass;
        pass.colorAttachments[0].texture = target;
        pass.colorAttachments[0].loadAction = MTLLoadAction::clear;
        auto buffer = device->newCommandQueue()->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        encoder->setRenderPipelineState(state);
        encoder->setVertexBytes(kQuad, sizeof(kQuad), 0);
        for (int i = 0; i < c.draws; ++i) encoder->drawPrimitives(MTLPrimitiveType::triangleStrip, 0, 4);
        encoder->endEncoding();
        buffer->commit();
        EXPECT_EQ(log->changes, c.changes);
        EXPECT_FALSE(log->rowBeforeChange);
        // 37 is the texture height. Each row is told once, or never when the pass only clears.
        EXPECT_EQ(log->finished, std::vector<int>(37, c.rowsTold ? 1 : 0));
        // A direct texel write after the pass must add exactly one more change.
        target->write(0, 0, {1, 2, 3, 4});
        EXPECT_EQ(log->changes, c.changes + 1) << "a write";
    }
}

TEST_F(Rasterizing, VaryingsAreInterpolatedAcrossTheQuad) {
    auto target = drawQuad(100, 50, pipeline("testVaryingFragment"));
    // The varying goes 0 -> 1 left to right and top to bottom; pixel centres sample it.
    EXPECT_NEAR(target->read(0, 0).x, 0.005f, 1e-4);
    // Traced from pixel centres on 100 x 50: (0,0) gives 0.5 / 100 = 0.005, and column 99 gives
    // 99.5 / 100 = 0.995. Row 49 gives 49.5 / 50 = 0.99, and column 50 gives 50.5 / 100 = 0.505.
    EXPECT_NEAR(target->read(99, 0).x, 0.995f, 1e-4);
    EXPECT_NEAR(target->read(0, 49).y, 0.99f, 1e-4);
    EXPECT_NEAR(target->read(50, 25).x, 0.505f, 1e-4);
}

TEST_F(Rasterizing, TheViewportLimitsTheDrawAndTheRestKeepsTheClearColour) {
    // The viewport has origin (2, 3) and size 4 x 5, so it covers columns 2 to 5 and rows 3 to 7.
    // Positions stay in target coordinates, so (2, 3) reads x = 2.5 and (5, 7) reads y = 7.5.
    // Columns 1 and 6 keep the clear blue.
    auto target = drawQuad(10, 10, pipeline("testPositionFragment"), MTLViewport{2, 3, 4, 5, 0, 1});
    EXPECT_EQ(target->read(1, 5).z, 1.0f);  // cleared blue, outside
    EXPECT_EQ(target->read(2, 3).x, 2.5f);
    EXPECT_EQ(target->read(5, 7).y, 7.5f);
    EXPECT_EQ(target->read(6, 7).z, 1.0f);
}

// Large enough to be shared out among four threads.
TEST_F(Rasterizing, TheNumberOfThreadsDoesNotChangeThePicture) {
    constexpr int w = 1031, h = 1029;
    auto state = pipeline("testVaryingFragment");
    // The thread count is a device setting used by later draws, and the same pipeline state draws
    // both images.
    device->setRasterThreadCount(1);
    auto one = drawQuad(w, h, state);
    device->setRasterThreadCount(4);
    EXPECT_EQ(device->rasterThreadCount(), 4);
    auto four = drawQuad(w, h, state);
    // Compares raw texel bytes, so any difference between the one-thread and four-thread images
    // fails the test.
    EXPECT_EQ(std::memcmp(one->texels().data(), four->texels().data(), sizeof(float4) * w * h), 0);
}

// Threads are woken for a draw only when it is large enough to pay for them: a header's worth
// of pixels is shaded by the thread that commits, whatever the device has.
TEST_F(Rasterizing, ASmallDrawStaysOnTheCommittingThread) {
    // These are static because the shader is a plain function pointer and can capture nothing. The
    // set gathers the id of every thread that shades a span.
    static std::mutex mutex;
    static std::set<std::thread::id> threads;
    struct Shader {
        static void run(const FragmentSpan& span, const ShaderArguments&, float4* out) {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            for (int i = 0; i < span.count; ++i) out[i] = {1, 1, 1, 1};
        }
    };
    // A function-local static registers the shader only once, even if the test body runs again.
    static const RegisterShader registration("testThreadFragment", FragmentShader{&paintPosition, &Shader::run});
    // A separate bundle and library list the new fragment next to the quad vertex shader.
    auto library = device->newDefaultLibrary(*bundleWithLibrary("threads", "library Threads\nfunction testQuadVertex\nfunction testThreadFragment\n"));
    MTLRenderPipelineDescriptor d;
    d.vertexFunction = library->newFunction("testQuadVertex");
    d.fragmentFunction = library->newFunction("testThreadFragment");
    d.colorAttachments[0].pixelFormat = MTLPixelFormat::rgba16Float;
    auto state = device->newRenderPipelineState(d);
    device->setRasterThreadCount(4);
    // Twenty 400 x 300 draws with four raster threads must all shade on this thread.
    for (int frame = 0; frame < 20; ++frame) drawQuad(400, 300, state);
    EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
}

// Inline bytes are copied at the call; buffers are read when the work runs.
TEST_F(Rasterizing, InlineBytesAreCopiedAndShortBindingsAreNotRead) {
    auto state = pipeline("testBytesFragment", MTLPixelFormat::rgba16Float);
    auto target = device->newTexture(MTLTextureDescriptor::texture2D(MTLPixelFormat::rgba16Float, 2, 2));
    MTLRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    auto buffer = device->newCommandQueue()->commandBuffer();
    auto encoder = buffer->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(state);
    encoder->setVertexBytes(kQuad, sizeof(kQuad), 0);
    float value = 0.25f;
    encoder->setFragmentBytes(&value, sizeof(value), 0);
    // The value changes after it is bound. 0.25 reaching the shader shows the bytes were copied at
    // the call.
    value = 9;
    std::uint16_t tooShort = 3;
    // Two bytes cannot hold the uint32_t that paintBytes reads at slot 1, so the shader's default
    // 7 is expected in y.
    encoder->setFragmentBytes(&tooShort, sizeof(tooShort), 1);
    encoder->drawPrimitives(MTLPrimitiveType::triangleStrip, 0, 4);
    encoder->endEncoding();
    encoder->setFragmentBytes(&value, sizeof(value), 0);  // after the end: ignored
    buffer->commit();
    EXPECT_EQ(target->read(1, 1).x, 0.25f);
    EXPECT_EQ(target->read(1, 1).y, 7.0f);
    // The encoder's record of the slot-0 bytes still holds 0.25, unaffected by value becoming 9
    // and by the call after endEncoding.
    EXPECT_EQ(encoder->find(MTLEncodedCommand::Kind::setFragmentBytes, 0)->as<float>(), 0.25f);
    EXPECT_EQ(buffer->status(), MTLCommandBufferStatus::completed);
}

TEST_F(Rasterizing, EightBitTargetsClampAndRound) {
    // At pixel 3 paintPosition writes x = 3.5, which an 8-bit unorm target stores as 1.
    auto target = drawQuad(4, 4, pipeline("testPositionFragment", MTLPixelFormat::bgra8Unorm), std::nullopt,
                           MTLPixelFormat::bgra8Unorm);
    EXPECT_EQ(target->read(3, 0).x, 1.0f);  // 3.5 clamps
    // 0.5 * 255 = 127.5 rounds up to 128, and -1 clamps to 0.
    EXPECT_EQ(MTLTexture::quantize(MTLPixelFormat::bgra8Unorm, {0.5f, -1, 0.1f, 1}).x, 128.0f / 255.0f);
    EXPECT_EQ(MTLTexture::quantize(MTLPixelFormat::bgra8Unorm, {0.5f, -1, 0.1f, 1}).y, 0.0f);
}

TEST_F(Rasterizing, APipelineOfAnotherFormatDrawsNothing) {
    // A pipeline made for rgba16Float meets a bgra8Unorm target. The draw count must not move, and
    // pixel (1,1) keeps the clear blue.
    const auto before = device->executedDrawCount();
    auto target = drawQuad(4, 4, pipeline("testPositionFragment", MTLPixelFormat::rgba16Float), std::nullopt,
                           MTLPixelFormat::bgra8Unorm);
    EXPECT_EQ(device->executedDrawCount(), before);
    EXPECT_EQ(target->read(1, 1).z, 1.0f);
}

TEST_F(Rasterizing, BilinearSamplingClampsToTheEdges) {
    MTLTexture t(MTLTextureDescriptor::texture2D(MTLPixelFormat::rgba16Float, 2, 1));
    t.write(0, 0, {0, 0, 0, 1});
    t.write(1, 0, {1, 0, 0, 1});
    // Texel 0 holds 0 and texel 1 holds 1. Coordinate 0.5 is expected to land halfway between
    // them, and coordinates past either side clamp to the edge texel. A NaN coordinate is expected
    // to give the left texel's value.
    EXPECT_FLOAT_EQ(t.sample({0.5f, 0.5f}).x, 0.5f);
    EXPECT_FLOAT_EQ(t.sample({-3.0f, 0.5f}).x, 0.0f);
    EXPECT_FLOAT_EQ(t.sample({9.0f, 9.0f}).x, 1.0f);
    EXPECT_FLOAT_EQ(t.sample({NAN, 0.5f}).x, 0.0f);
}

class Libraries : public MetalTest::MetalTest {
protected:
    std::shared_ptr<MTLDevice> device = MTLDevice::make(1);
};

TEST_F(Libraries, ABundleWithoutALibraryFileIsAnError) {
    try {
        // With empty library text the test expects the file-not-found code.
        device->newDefaultLibrary(*bundleWithLibrary("nolibrary", ""));
        FAIL() << "no error";
    } catch (const Foundation::NSError& e) {
        EXPECT_EQ(e.domain(), MTLLibraryErrorDomain);
        EXPECT_EQ(e.code(), MTLLibraryErrorFileNotFound);
    }
    // A file with a function line but no library line must also be refused.
    EXPECT_THROW(device->newDefaultLibrary(*bundleWithLibrary("badlibrary", "function x\n")), Foundation::NSError);
}

// A library file that is a FIFO, or far larger than a list of functions can be (sparse, 400 MB),
// is refused at once with its path and the reason: making the library neither waits for a
// writer nor reads the file whole.
TEST_F(Libraries, ALibraryFileThatIsNoSaneFileIsRefusedWithoutWaiting) {
    // Each case gives the reason the message must end with, quoting size and limit exactly as
    // printed.
    struct Case {
        const char* name;
        bool fifo;
        std::string why;
    } cases[] = {{"fifolibrary", true, "could not be read: it is a FIFO, not a regular file."},
                 {"hugelibrary", false, "is too large to be a shader library (419430400 bytes; at most 4194304)."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = bundleWithLibrary(c.name, "");
        // The file goes where the loader looks: default.metallib under the bundle's resource
        // directory.
        const std::filesystem::path file = std::filesystem::path(bundle->resourceURL()->path()) / "default.metallib";
        if (c.fifo) {
            // mkfifo puts a FIFO in place of the library file. A plain open for reading would
            // block until a writer appears.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::ofstream(file) << kLibrary;
            // Writes real text first, then extends the file sparsely to 400 << 20 = 419430400
            // bytes, the size the message must quote.
            std::filesystem::resize_file(file, std::uintmax_t(400) << 20);
        }
        std::optional<Foundation::NSError> refused;
        // The loader runs inside the guard with the file's path, and any NSError is kept for the
        // checks below.
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({file.string()}, [&] {
            try {
                device->newDefaultLibrary(*bundle);
            } catch (const Foundation::NSError& e) {
                refused = e;
            }
        })) << "waited on the FIFO";
        ASSERT_TRUE(refused) << "a library was made";
        EXPECT_EQ(refused->domain(), MTLLibraryErrorDomain);
        // Both refusals, the huge file included, use the file-not-found code.
        EXPECT_EQ(refused->code(), MTLLibraryErrorFileNotFound);
        // The message names the path that urlForResource gives for default.metallib, followed by
        // the case's reason.
        EXPECT_EQ(refused->localizedDescription(), "The file \"" + bundle->urlForResource("default", "metallib")->path() + "\" " + c.why);
    }
}

TEST_F(Libraries, AFunctionMustBeBothListedAndCompiledIn) {
    auto library = device->newDefaultLibrary(*bundleWithLibrary("listed", kLibrary));
    EXPECT_EQ(library->label(), "Tests");
    // notCompiledIn is listed but unregistered, and the other name is not listed at all, so both
    // yield null. A name must pass both conditions.
    EXPECT_NE(library->newFunction("testQuadVertex"), nullptr);
    EXPECT_EQ(library->newFunction("notCompiledIn"), nullptr);
    EXPECT_EQ(library->newFunction("audioWaveformFragmentShader"), nullptr);  // not listed here
    // The shader registered for testQuadVertex is a vertex function, and the library reports that
    // type.
    EXPECT_EQ(library->newFunction("testQuadVertex")->functionType(), MTLFunctionType::vertex);
}

// Missing functions, functions in the wrong slot and formats that cannot be drawn into.
TEST_F(Libraries, PipelineCreationChecksItsFunctionsAndFormat) {
    auto library = device->newDefaultLibrary(*bundleWithLibrary("pipelines", kLibrary));
    struct Case {
        const char* vertex;
        const char* fragment;
        MTLPixelFormat format;
        long code;
    } cases[] = {
        {"testQuadVertex", "missing", MTLPixelFormat::rgba16Float, MTLRenderPipelineErrorInvalidInput},
        {"missing", "testPositionFragment", MTLPixelFormat::rgba16Float, MTLRenderPipelineErrorInvalidInput},
        {"testPositionFragment", "testQuadVertex", MTLPixelFormat::rgba16Float, MTLRenderPipelineErrorInvalidInput},
        {"testQuadVertex", "testPositionFragment", MTLPixelFormat::invalid, MTLRenderPipelineErrorUnsupported},
    };
    // Unknown names make newFunction return null, so the first two cases pass a null function and
    // the third swaps the two slots. The last has a valid pair but an invalid format, which must
    // give the unsupported code rather than invalid input.
    for (const auto& c : cases) {
        MTLRenderPipelineDescriptor d;
        d.vertexFunction = library->newFunction(c.vertex);
        d.fragmentFunction = library->newFunction(c.fragment);
        d.colorAttachments[0].pixelFormat = c.format;
        try {
            device->newRenderPipelineState(d);
            // Reaching this line means a pipeline was made. The case is recorded as a failure and
            // the loop goes on.
            ADD_FAILURE() << c.vertex << " + " << c.fragment;
        } catch (const Foundation::NSError& e) {
            EXPECT_EQ(e.domain(), MTLRenderPipelineErrorDomain);
            EXPECT_EQ(e.code(), c.code) << c.vertex << " + " << c.fragment << ": " << e.what();
        }
    }
}

TEST_F(Libraries, TestSwitchesWithholdWhatTheyName) {
    // switches() returns a reference to shared flags; setting one makes the named factory return
    // null.
    auto& s = Testing::switches();
    EXPECT_NE(MTLCreateSystemDefaultDevice(), nullptr);
    // The default device is the same object on every call.
    EXPECT_EQ(MTLCreateSystemDefaultDevice(), MTLCreateSystemDefaultDevice());
    s.noSystemDefaultDevice = true;
    EXPECT_EQ(MTLCreateSystemDefaultDevice(), nullptr);
    s.noCommandQueue = true;
    EXPECT_EQ(device->newCommandQueue(), nullptr);
    s.noCommandQueue = false;
    auto queue = device->newCommandQueue();
    s.noCommandBuffer = true;
    EXPECT_EQ(queue->commandBuffer(), nullptr);
    s.noCommandBuffer = false;
    s.noRenderCommandEncoder = true;
    EXPECT_EQ(queue->commandBuffer()->renderCommandEncoder({}), nullptr);
    s.noBuffer = true;
    EXPECT_EQ(device->newBuffer(16, 0), nullptr);
    s.noBuffer = false;
    // With noBuffer cleared, a zero-length request still returns null.
    EXPECT_EQ(device->newBuffer(0, 0), nullptr);
    // The buffer holds kQuad's 32 bytes. Float 7 is the last vertex's y, 1.
    auto buffer = device->newBuffer(kQuad, sizeof(kQuad), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->length(), 32u);
    EXPECT_EQ(static_cast<const float*>(buffer->contents())[7], 1.0f);
}

}  // namespace
