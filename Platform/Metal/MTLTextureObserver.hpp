#pragma once

namespace Metal {

class MTLTexture;

// Keeps something made from a texture's texels (a layer's copy of its drawable for display).
// It hears when the texels start to change, and of each band of rows a render pass has
// finished, on the thread that drew them while they are still in its cache: what it makes from
// them then costs little memory traffic.
class MTLTextureObserver {
public:
    virtual ~MTLTextureObserver() = default;
    // The texels are about to change (a write, a fill, a render pass): what was made from them
    // is out of date. On the thread that changes them.
    virtual void textureWillChange(const MTLTexture& texture) = 0;
    // Rows [first, end) hold what the render pass under way leaves in them. Called from several
    // threads at once, for rows apart.
    virtual void rowsFinished(const MTLTexture& texture, int first, int end) = 0;
};

}  // namespace Metal
