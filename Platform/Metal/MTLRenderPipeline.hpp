/*
 * Holds what a render pipeline is built from and what it becomes:
 * MTLDevice::newRenderPipelineState checks a descriptor's two functions and attachment 0's format,
 * then copies the label, function pointers and format into a state that offers only getters.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

#include "Metal/MTLFunction.hpp"
#include "Metal/MTLTypes.hpp"

namespace Metal {

struct MTLRenderPipelineColorAttachmentDescriptor {
    // Left as invalid, this is refused by newRenderPipelineState, which accepts only bgra8Unorm
    // and rgba16Float on attachment 0.
    MTLPixelFormat pixelFormat = MTLPixelFormat::invalid;
    bool blendingEnabled = false;
};

class MTLRenderPipelineDescriptor {
public:
    std::string label;
    std::shared_ptr<MTLFunction> vertexFunction;
    std::shared_ptr<MTLFunction> fragmentFunction;
    // Value-initialised, so each of the eight attachments starts out invalid and unblended.
    std::array<MTLRenderPipelineColorAttachmentDescriptor, 8> colorAttachments{};
};

// A checked, immutable pipeline made by MTLDevice::newRenderPipelineState.
class MTLRenderPipelineState {
public:
    MTLRenderPipelineState(std::string label, VertexFunction vertex, FragmentShader fragment, MTLPixelFormat format)
        : label_(std::move(label)), vertex_(vertex), fragment_(fragment), format_(format) {}
    const std::string& label() const { return label_; }
    VertexFunction vertexFunction() const { return vertex_; }
    const FragmentShader& fragmentShader() const { return fragment_; }
    MTLPixelFormat colorPixelFormat() const { return format_; }

private:
    std::string label_;
    VertexFunction vertex_;
    FragmentShader fragment_;
    MTLPixelFormat format_;
};

}  // namespace Metal
