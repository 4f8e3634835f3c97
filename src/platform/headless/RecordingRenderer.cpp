/*
 * Stands in for a drawing backend in tests by logging each call into public fields: counters,
 * copied batches, clears, clips and textures. failStart, refuseBlends and presentScript let a test
 * choose the outcomes. With keepBatches off, Present empties the per-frame logs and textures keep
 * only their sizes.
 */
#include "platform/headless/RecordingRenderer.h"
#include <cstddef>
#include <cstring>

using std::size_t;

namespace platform::headless {

bool RecordingRenderer::Start(const RendererConfig& c) {
    ++starts;
    if (failStart) return false;
    config = c;
    running_ = true;
    return true;
}

bool RecordingRenderer::Reset(const RendererConfig& c) {
    ++resets;
    config = c;
    // The new config is kept even when not running, but success is reported only while started.
    return running_;
}

void RecordingRenderer::OutputSize(int& width, int& height) const {
    width = config.width;
    height = config.height;
}

TextureId RecordingRenderer::CreateTexture(int width, int height, const void* pixels,
                                           bool opaque) {
    if (width <= 0 || height <= 0) return 0;
    // Ids count up from 1 and are not reused, which leaves 0 free to mean failure.
    const TextureId id = next_++;
    if (!keepBatches) {
        textures[id] = Texture{width, height, {}, opaque};
        return id;
    }
    Texture t{width, height, std::vector<uint32_t>(size_t(width) * size_t(height)), opaque};
    // The caller's rows are width * 4 bytes each, the same layout as the vector, so one copy takes
    // them all; null pixels leave the texture all zeros.
    if (pixels) std::memcpy(t.pixels.data(), pixels, t.pixels.size() * 4);
    // Full alpha makes the stored pixels cover what is under them, whatever alpha bytes were
    // passed.
    if (opaque)
        for (uint32_t& px : t.pixels) px |= 0xFF000000u;
    textures[id] = std::move(t);
    return id;
}

void RecordingRenderer::Draw(const DrawBatch& b) {
    batches.push_back(Batch{b.kind, b.texture, b.drawFx, b.linearFilter, b.dithering,
                            std::vector<Vertex>(b.vertices, b.vertices + b.vertexCount),
                            std::vector<uint16_t>(b.indices, b.indices + b.indexCount)});
}

PresentResult RecordingRenderer::Present() {
    ++presents;
    if (!keepBatches) {
        batches.clear();
        clears.clear();
        clips.clear();
    }
    if (presentScript.empty()) return PresentResult::Ok;
    const PresentResult r = presentScript.front();
    // Erasing at the front hands out results in the order they were scripted.
    presentScript.erase(presentScript.begin());
    return r;
}

bool RecordingRenderer::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    width = config.width;
    height = config.height;
    // A blank frame at the configured size, since nothing is rasterised here.
    pixels.assign(size_t(width) * height, 0);
    return true;
}

} // namespace platform::headless
