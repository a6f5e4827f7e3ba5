/*
 * Creates the objects of the CPU-backed Metal layer: command queues, buffers, textures, libraries
 * and checked render pipeline states. Each device owns one Rasterizer, and every command buffer
 * made through its queues shares it, so draw and fragment counts and the thread count are per
 * device. Testing switches make the factory calls return nullptr instead. On commit, a command
 * buffer reports to its device through a callback, and the device keeps the last one committed
 * under a mutex.
 */
#include "Metal/MTLDevice.hpp"

#include <algorithm>
#include <new>
#include <thread>

#include "Foundation/Bundle.hpp"
#include "Foundation/NSError.hpp"
#include "Metal/MTLCommandQueue.hpp"
#include "Metal/MetalTesting.hpp"
#include "Metal/Rasterizer.hpp"

namespace Metal {

namespace {
// Used only to word pipeline error messages; a value outside the four named cases gives "unknown".
const char* typeName(MTLFunctionType type) {
    switch (type) {
        case MTLFunctionType::vertex: return "vertex";
        case MTLFunctionType::fragment: return "fragment";
        case MTLFunctionType::kernel: return "kernel";
        case MTLFunctionType::visible: return "visible";
    }
    return "unknown";
}

Foundation::NSError pipelineError(long code, const std::string& text) {
    return Foundation::NSError(MTLRenderPipelineErrorDomain, code, text);
}
}  // namespace

// hardware_concurrency() may report 0 when it cannot tell, which the clamp turns into 1; a 16-core
// machine still gets 4.
int MTLDevice::defaultThreadCount() {
    unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 4u));
}

// The device is owned by a shared_ptr from the start because newCommandQueue calls
// shared_from_this(), which needs that ownership.
std::shared_ptr<MTLDevice> MTLDevice::make(int threads) { return std::shared_ptr<MTLDevice>(new MTLDevice(threads)); }

MTLDevice::MTLDevice(int threads) : rasterizer_(std::make_shared<Rasterizer>(threads)) {}

// The queue holds a strong pointer to the device, so a device lives as long as any of its queues.
std::shared_ptr<MTLCommandQueue> MTLDevice::newCommandQueue() {
    if (Testing::switches().noCommandQueue) return nullptr;
    return std::make_shared<MTLCommandQueue>(shared_from_this());
}

// A zero length gives nullptr, as does a failed allocation (bad_alloc or length_error), so callers
// only need to test for null.
std::shared_ptr<MTLBuffer> MTLDevice::newBuffer(std::size_t length, MTLResourceOptions options) {
    if (length == 0 || Testing::switches().noBuffer) return nullptr;
    try {
        return std::make_shared<MTLBuffer>(length, options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

// If the buffer could not be made, nothing is copied and nullptr is returned; null `bytes` leaves
// the new buffer as newBuffer made it.
std::shared_ptr<MTLBuffer> MTLDevice::newBuffer(const void* bytes, std::size_t length, MTLResourceOptions options) {
    auto buffer = newBuffer(length, options);
    if (buffer && bytes) std::copy_n(static_cast<const unsigned char*>(bytes), length, static_cast<unsigned char*>(buffer->contents()));
    return buffer;
}

// Non-positive sizes and an invalid format are refused here, so the texture constructor's clamp to
// 1 is never reached through this path.
std::shared_ptr<MTLTexture> MTLDevice::newTexture(const MTLTextureDescriptor& descriptor) {
    if (descriptor.width <= 0 || descriptor.height <= 0 || descriptor.pixelFormat == MTLPixelFormat::invalid) return nullptr;
    try {
        return std::make_shared<MTLTexture>(descriptor);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<MTLLibrary> MTLDevice::newDefaultLibrary(const Foundation::Bundle& bundle) {
    return MTLLibrary::fromBundle(bundle);
}

// The checks run in order and the first failure is thrown as an NSError: missing functions, then
// the wrong kind of function, then the format. For example, passing fragment function "f" as the
// vertex function gives "\"f\" is a fragment function, not a vertex function".
std::shared_ptr<MTLRenderPipelineState> MTLDevice::newRenderPipelineState(const MTLRenderPipelineDescriptor& d) {
    if (!d.vertexFunction) throw pipelineError(MTLRenderPipelineErrorInvalidInput, "the pipeline has no vertex function");
    if (!d.fragmentFunction) throw pipelineError(MTLRenderPipelineErrorInvalidInput, "the pipeline has no fragment function");
    if (d.vertexFunction->functionType() != MTLFunctionType::vertex || !d.vertexFunction->entry().vertex)
        throw pipelineError(MTLRenderPipelineErrorInvalidInput, "\"" + d.vertexFunction->name() + "\" is a " +
                                                                    typeName(d.vertexFunction->functionType()) +
                                                                    " function, not a vertex function");
    if (d.fragmentFunction->functionType() != MTLFunctionType::fragment || !d.fragmentFunction->entry().fragmentSpan)
        throw pipelineError(MTLRenderPipelineErrorInvalidInput, "\"" + d.fragmentFunction->name() + "\" is a " +
                                                                    typeName(d.fragmentFunction->functionType()) +
                                                                    " function, not a fragment function");
    // Only colour attachment 0 is read; the other attachments and blendingEnabled play no part in
    // the pipeline.
    MTLPixelFormat format = d.colorAttachments[0].pixelFormat;
    if (format != MTLPixelFormat::bgra8Unorm && format != MTLPixelFormat::rgba16Float)
        throw pipelineError(MTLRenderPipelineErrorUnsupported, "colour attachment 0 has no pixel format that can be drawn into");
    // The state keeps both the per-pixel and the per-run fragment pointers; only fragmentSpan was
    // required above.
    const ShaderFunctionEntry& fragment = d.fragmentFunction->entry();
    return std::make_shared<MTLRenderPipelineState>(d.label, d.vertexFunction->entry().vertex,
                                                    FragmentShader{fragment.fragment, fragment.fragmentSpan}, format);
}

// These are the shared rasterizer's totals, counted over every command buffer made from this
// device.
void MTLDevice::setRasterThreadCount(int threads) { rasterizer_->setThreadCount(threads); }
int MTLDevice::rasterThreadCount() const { return rasterizer_->threadCount(); }
std::uint64_t MTLDevice::executedDrawCount() const { return rasterizer_->drawCount(); }
std::uint64_t MTLDevice::fragmentInvocationCount() const { return rasterizer_->fragmentCount(); }

// Takes the same mutex as committed(), so a commit on another thread is seen either wholly before
// or wholly after.
std::shared_ptr<MTLCommandBuffer> MTLDevice::lastCommittedCommandBuffer() const {
    std::lock_guard lock(mutex_);
    return lastCommitted_;
}

void MTLDevice::committed(const std::shared_ptr<MTLCommandBuffer>& buffer) {
    std::lock_guard lock(mutex_);
    lastCommitted_ = buffer;
}

// The callback captures a weak pointer, so a command buffer does not keep its device alive; once
// the device is gone, a commit is simply not recorded.
std::shared_ptr<MTLCommandBuffer> MTLCommandQueue::commandBuffer() {
    if (Testing::switches().noCommandBuffer) return nullptr;
    auto buffer = std::make_shared<MTLCommandBuffer>(device_->rasterizer_);
    std::weak_ptr<MTLDevice> device = device_;
    buffer->onCommit_ = [device](const std::shared_ptr<MTLCommandBuffer>& b) {
        if (auto d = device.lock()) d->committed(b);
    };
    return buffer;
}

std::shared_ptr<MTLDevice> MTLCreateSystemDefaultDevice() {
    if (Testing::switches().noSystemDefaultDevice) return nullptr;
    // A function-local static, so one device is made per process on the first call; the test
    // switch above is checked on every call and never touches it.
    static const std::shared_ptr<MTLDevice> device = MTLDevice::make();
    return device;
}

}  // namespace Metal
