/*
 * Moves image geometry and pixels into a TGfxImage and turns them into renderer textures.
 * AssignImageHeader takes geometry only, for archive images whose pixels are read at upload time;
 * AssignImageRecord takes geometry and keeps the pages. UploadImage either reads the archive
 * record again and views its pixels at RecordOffset, or points at the kept pages; either way the
 * pixels are checked against the image's geometry, and Upload then makes one texture per page. A
 * refused texture undoes every one made so far through ReleaseImage, so the image ends with all
 * its textures or none.
 */
#include "engine/GfxImageUpload.h"
#include "engine/GfxDb.h"
#include "platform/Renderer.h"

namespace {

// Only texture size and page count are compared; the pattern and visible sizes of the header are
// not.
bool SameGeometry(const TImageHeader& h, const TGfxImage& image) {
    return h.textureWidth == image.TextureWidth && h.textureHeight == image.TextureHeight &&
           h.textureCount == image.TextureCount;
}

bool Upload(TGfxImage& image, platform::Renderer& renderer, const TImagePixels& pixels) {
    // Filled with 0 first, so ReleaseImage after a refusal destroys only the textures already
    // made.
    image.Textures.assign(pixels.pages.size(), 0);
    for (size_t i = 0; i < pixels.pages.size(); ++i) {
        image.Textures[i] = renderer.CreateTexture(image.TextureWidth, image.TextureHeight,
                                                   pixels.pages[i], pixels.opaque);
        if (image.Textures[i] == 0) {
            ReleaseImage(image, renderer);
            return false;
        }
    }
    return true;
}

} // namespace

bool AssignImageHeader(TGfxImage& image, const TImageHeader& h) {
    image.TextureWidth = h.textureWidth;
    image.TextureHeight = h.textureHeight;
    image.TextureCount = h.textureCount;
    image.PatternWidth = h.patternWidth;
    image.PatternHeight = h.patternHeight;
    image.VisibleWidth = h.visibleWidth;
    image.VisibleHeight = h.visibleHeight;
    image.PatternCount = h.patternCount;
    image.Textures.clear();
    return image.Prepare();
}

bool AssignImageRecord(TGfxImage& image, TImageRecord record) {
    image.TextureWidth = record.textureWidth;
    image.TextureHeight = record.textureHeight;
    image.TextureCount = record.textureCount;
    image.PatternWidth = record.patternWidth;
    image.PatternHeight = record.patternHeight;
    image.VisibleWidth = record.visibleWidth;
    image.VisibleHeight = record.visibleHeight;
    image.PatternCount = record.patternCount;
    // Checked after Prepare, which turns a page count of 0 into 1, so a record must then carry
    // exactly one page.
    if (!image.Prepare() || int(record.pages.size()) != image.TextureCount) return false;
    // Every page must be texture-sized and hold one pixel element per texel, else the record is
    // refused and the image keeps no pages.
    for (const TPixelPage& page : record.pages)
        if (page.width != image.TextureWidth || page.height != image.TextureHeight ||
            page.pixels.size() != size_t(page.width) * size_t(page.height))
            return false;
    image.Pages = std::move(record.pages);
    image.Textures.clear();
    return true;
}

bool UploadImage(TGfxImage& image, platform::Renderer& renderer) {
    if (!renderer.Running()) return false;
    // An image that already has textures is left as it is and counts as uploaded.
    if (!image.Textures.empty()) return true;
    if (image.Archive) {
        TRecordData data;
        // An offset equal to the size is allowed and leaves an empty view for ViewImagePixels to
        // judge.
        if (!image.Archive->ReadRecord(image.Record, data) || image.RecordOffset > data.size)
            return false;
        const auto pixels =
            ViewImagePixels(data.data() + image.RecordOffset, data.size - image.RecordOffset);
        // Short-circuit order: geometry is compared only on parsed pixels, and textures are made
        // only when it matches.
        return pixels && SameGeometry(pixels->header, image) && Upload(image, renderer, *pixels);
    }
    if (image.Pages.empty()) return false;
    TImagePixels kept;
    for (const TPixelPage& page : image.Pages) {
        if (page.width != image.TextureWidth || page.height != image.TextureHeight ||
            page.pixels.size() != size_t(page.width) * size_t(page.height))
            return false;
        // These pointers go into image.Pages, which must stay unchanged until Upload returns.
        kept.pages.push_back(reinterpret_cast<const uint8_t*>(page.pixels.data()));
    }
    return Upload(image, renderer, kept);
}

void ReleaseImage(TGfxImage& image, platform::Renderer& renderer) {
    for (platform::TextureId t : image.Textures)
        if (t != 0) renderer.DestroyTexture(t);
    image.Textures.clear();
}
