#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Metal/MTLTexture.hpp"
#include "Metal/MTLTypes.hpp"
#include "Metal/ShaderFunction.hpp"
#include "Metal/WorkerPool.hpp"

namespace Metal {

// What one draw call sees.
struct DrawState {
    VertexFunction vertex = nullptr;
    FragmentSpanFunction fragment = nullptr;
    MTLViewport viewport;
    ShaderArguments vertexArguments;
    ShaderArguments fragmentArguments;
    // The pass's clear colour when the target is still to be cleared: the draw clears the
    // whole target, each band of rows just before it shades them.
    std::optional<shading::float4> clear;
    // The pass's last draw tells the target's observer of each band of rows it finishes.
    MTLTextureObserver* finishedRows = nullptr;
};

// Runs draws on the CPU: the vertex function per vertex, triangles set up in framebuffer
// coordinates (origin top left, y down), the fragment stage once per run of covered pixel
// centres in a row, with the vertex outputs interpolated, bands of rows spread over the
// worker pool. Shared by a device and the command buffers it made.
class Rasterizer {
public:
    explicit Rasterizer(int threads) : pool_(threads) {}

    void setThreadCount(int threads) { pool_.setThreadCount(threads); }
    int threadCount() const { return pool_.threadCount(); }

    void draw(const DrawState& state, MTLTexture& target, MTLPrimitiveType type, std::size_t vertexStart,
              std::size_t vertexCount);

    std::uint64_t drawCount() const { return draws_.load(); }
    // Pixels shaded.
    std::uint64_t fragmentCount() const { return fragments_.load(); }

private:
    WorkerPool pool_;
    std::atomic<std::uint64_t> draws_{0};
    std::atomic<std::uint64_t> fragments_{0};
};

}  // namespace Metal
