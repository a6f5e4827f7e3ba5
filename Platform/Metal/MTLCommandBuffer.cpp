/*
 * Collects render encoders, drawables and completion handlers while the buffer is not yet
 * enqueued, then runs everything on commit. Commit first replays each encoder's recorded commands
 * through the rasterizer, then presents the drawables, then calls the handlers, then onCommit_.
 * The status goes from notEnqueued to committed to completed within commit itself. Once the status
 * has left notEnqueued, new encoders come back null and presents are ignored.
 */
#include "Metal/MTLCommandBuffer.hpp"

#include "Metal/MetalTesting.hpp"
#include "Metal/Rasterizer.hpp"

namespace Metal {

using Kind = MTLEncodedCommand::Kind;

namespace {
// A buffer is read from its offset to its end when the work runs; an offset past the end
// binds nothing.
void bindBuffer(ShaderArguments& arguments, const MTLEncodedCommand& c) {
    // When the offset equals the length, the bound range is empty and starts at the buffer's end;
    // with a length of 256 and an offset of 64, the last 192 bytes are bound.
    if (c.buffer && c.offset <= c.buffer->length())
        arguments.bind(c.index, static_cast<const unsigned char*>(c.buffer->contents()) + c.offset, c.buffer->length() - c.offset);
    else
        arguments.bind(c.index, nullptr, 0);
}
}  // namespace

std::shared_ptr<MTLRenderCommandEncoder> MTLCommandBuffer::renderCommandEncoder(const MTLRenderPassDescriptor& descriptor) {
    // Null once commit has started, or when the test switch asks for it.
    if (Testing::switches().noRenderCommandEncoder || status_ != MTLCommandBufferStatus::notEnqueued) return nullptr;
    auto encoder = std::make_shared<MTLRenderCommandEncoder>(descriptor);
    encoders_.push_back(encoder);
    return encoder;
}

void MTLCommandBuffer::present(const std::shared_ptr<MTLDrawable>& drawable) {
    if (drawable && status_ == MTLCommandBufferStatus::notEnqueued) drawables_.push_back(drawable);
}

void MTLCommandBuffer::addCompletedHandler(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
}

void MTLCommandBuffer::execute(const MTLRenderCommandEncoder& encoder) {
    const auto& attachment = encoder.descriptor().colorAttachments[0];
    MTLTexture* target = attachment.texture.get();
    if (!target) return;
    target->willChange();
    // The draw that finishes the pass: the last one whose pipeline draws into this target.
    std::size_t lastDraw = encoder.commands().size();
    {
        const MTLRenderPipelineState* pipeline = nullptr;
        for (std::size_t i = 0; i < encoder.commands().size(); ++i) {
            const auto& c = encoder.commands()[i];
            if (c.kind == Kind::setRenderPipelineState) pipeline = c.pipeline.get();
            // If no draw matches the target's format, lastDraw stays at size(), so no draw is
            // given the observer.
            if (c.kind == Kind::drawPrimitives && pipeline && pipeline->colorPixelFormat() == target->pixelFormat()) lastDraw = i;
        }
    }
    // The default viewport covers the whole target.
    DrawState state;
    // The first draw clears as it goes, while the rows are in the cache.
    if (attachment.loadAction == MTLLoadAction::clear) {
        const auto& c = attachment.clearColor;
        state.clear = shading::float4{float(c.red), float(c.green), float(c.blue), float(c.alpha)};
    }
    state.viewport = {0, 0, double(target->width()), double(target->height()), 0, 1};
    std::shared_ptr<MTLRenderPipelineState> pipeline;
    for (std::size_t i = 0; i < encoder.commands().size(); ++i) {
        const auto& c = encoder.commands()[i];
        switch (c.kind) {
            case Kind::setRenderPipelineState:
                pipeline = c.pipeline;
                break;
            case Kind::setViewport:
                state.viewport = c.viewport;
                break;
            case Kind::setVertexBuffer:
                bindBuffer(state.vertexArguments, c);
                break;
            case Kind::setVertexBytes:
                state.vertexArguments.bind(c.index, c.bytes.data(), c.bytes.size());
                break;
            case Kind::setFragmentBytes:
                state.fragmentArguments.bind(c.index, c.bytes.data(), c.bytes.size());
                break;
            case Kind::setFragmentBuffer:
                bindBuffer(state.fragmentArguments, c);
                break;
            case Kind::setFragmentTexture:
                state.fragmentArguments.bindTexture(c.index, c.texture.get());
                break;
            case Kind::drawPrimitives:
                // A pipeline made for another pixel format cannot draw into this target.
                if (!pipeline || pipeline->colorPixelFormat() != target->pixelFormat()) break;
                state.vertex = pipeline->vertexFunction();
                state.fragment = pipeline->fragmentShader().span;
                // Only the pass's final matching draw reports finished rows to the target's
                // observer.
                state.finishedRows = i == lastDraw ? target->observer().get() : nullptr;
                rasterizer_->draw(state, *target, c.primitive, c.vertexStart, c.vertexCount);
                // The clear is applied by the first draw that runs; later draws go over what it
                // left.
                state.clear.reset();
                break;
            case Kind::endEncoding:
                break;
        }
    }
    // No matching draw ran, so the clear colour is still owed and fills the whole target.
    if (state.clear) target->fill(*state.clear);
}

void MTLCommandBuffer::commit() {
    if (status_ != MTLCommandBufferStatus::notEnqueued) return;
    status_ = MTLCommandBufferStatus::committed;
    // Encoders run in the order they were made, so a later pass sees an earlier pass's pixels.
    for (const auto& encoder : encoders_) execute(*encoder);
    for (const auto& drawable : drawables_) drawable->present();
    status_ = MTLCommandBufferStatus::completed;
    // Moved out before the calls, so a handler that adds another handler does not change the
    // vector being looped over.
    auto handlers = std::move(handlers_);
    for (auto& h : handlers) h(*this);
    // shared_from_this requires that this buffer is owned by a shared_ptr.
    if (onCommit_) onCommit_(shared_from_this());
}

}  // namespace Metal
