/*
 * Lays out a TGfxImage's pattern cells and fetches its textures when it is drawn. Prepare fills
 * unset pattern and visible sizes from the texture size, then rejects any geometry where a visible
 * part exceeds its cell or a cell exceeds its page; the loaders rely on it before keeping
 * anything. PatternRect maps a pattern index to a page, a pixel rectangle and texture coordinates.
 * DrawTexture asks the Source to make textures at most once until LoadFailed is cleared, and
 * stamps LastUse with the source's frame.
 */
#include "engine/GfxImage.h"
#include "engine/PictureFile.h"
#include <algorithm>
#include <cstdint>

bool TGfxImage::Prepare() {
    if (TextureWidth <= 0 || TextureHeight <= 0) return false;
    if (PatternWidth <= 0) PatternWidth = TextureWidth;
    if (PatternHeight <= 0) PatternHeight = TextureHeight;
    if (VisibleWidth <= 0) VisibleWidth = PatternWidth;
    if (VisibleHeight <= 0) VisibleHeight = PatternHeight;
    // Defaults are filled first, so an unset size always passes these checks by equalling the size
    // above it.
    if (TextureWidth < PatternWidth || TextureHeight < PatternHeight) return false;
    if (PatternWidth < VisibleWidth || PatternHeight < VisibleHeight) return false;
    if (TextureCount <= 0) TextureCount = 1;
    // Sizes come from files: a cell count past what an int holds is a damaged record.
    const int64_t perPage = int64_t(TextureWidth / PatternWidth) * (TextureHeight / PatternHeight);
    if (perPage > INT32_MAX) return false;
    const int64_t cells = perPage * TextureCount;
    if (cells > INT32_MAX) return false;
    if (PatternCount <= 0) PatternCount = int(cells);
    return true;
}

platform::TextureId TGfxImage::DrawTexture(int page) {
    if (Source) {
        // Tried only while the image has no textures; a failure is remembered so a missing picture
        // does not hit the source on every frame.
        if (Textures.empty() && !LoadFailed) LoadFailed = !Source->MakeTextures(*this);
        // Stamped even when making failed; the image list compares this frame with its own to
        // decide what to let go.
        LastUse = Source->Frame();
    }
    return Texture(page);
}

int TGfxImage::ClampPattern(int pattern) const {
    // The max keeps the upper bound from falling below 0 when PatternCount is 0, so any pattern
    // then clamps to 0.
    return std::clamp(pattern, 0, std::max(PatternCount - 1, 0));
}

TPatternRect TGfxImage::PatternRect(int pattern, bool mirrorX, bool mirrorY) const {
    TPatternRect r;
    const int perPage = PerPage();
    if (perPage <= 0 || TextureWidth <= 0 || TextureHeight <= 0) return r;
    const int p = ClampPattern(pattern);
    r.page = p / perPage;
    const int q = p % perPage;
    const int column = q % PerRow();
    // Example: texture 256x128, pattern 64x64 gives 4 per row, 2 per column, 8 per page; pattern
    // 13 is page 1, cell 5, column 1, row 1.
    const int row = (q / PerRow()) % PerColumn();
    // The visible part is centred in its cell: a 64-pixel cell with 60 visible starts 2 pixels in.
    r.left = column * PatternWidth + (PatternWidth - VisibleWidth) / 2;
    r.top = row * PatternHeight + (PatternHeight - VisibleHeight) / 2;
    r.width = VisibleWidth;
    r.height = VisibleHeight;
    r.u0 = float(r.left) / float(TextureWidth);
    r.v0 = float(r.top) / float(TextureHeight);
    // The far edge sits half a pixel inside the visible part, so filtering does not take in the
    // next cell.
    r.u1 = (float(r.left + r.width) - 0.5f) / float(TextureWidth);
    r.v1 = (float(r.top + r.height) - 0.5f) / float(TextureHeight);
    if (mirrorX) std::swap(r.u0, r.u1);
    if (mirrorY) std::swap(r.v0, r.v1);
    return r;
}

bool TGfxImage::LoadFromFile(const std::string& fileName) {
    auto picture = LoadPicture(fileName);
    if (!picture) return false;
    if (TextureWidth <= 0 || TextureHeight <= 0) {
        TextureWidth = picture->width;
        TextureHeight = picture->height;
    }
    // An unset pattern size is the whole picture, cut down to the texture size.
    if (PatternWidth <= 0) PatternWidth = std::min(picture->width, TextureWidth);
    if (PatternHeight <= 0) PatternHeight = std::min(picture->height, TextureHeight);
    int cells = 0;
    std::vector<TPixelPage> pages =
        CutIntoPages(*picture, PatternWidth, PatternHeight, TextureWidth, TextureHeight, &cells);
    if (pages.empty()) return false;
    // The wanted count is kept aside because PatternCount is zeroed so that Prepare fills it with
    // every cell; the wanted count is then capped to the cells actually cut.
    const int wanted = PatternCount;
    TextureCount = int(pages.size());
    PatternCount = 0;
    if (!Prepare()) return false;
    PatternCount = wanted > 0 ? std::min(wanted, cells) : cells;
    Pages = std::move(pages);
    // Dropping the textures makes the next DrawTexture build new ones from these pages.
    Textures.clear();
    return true;
}
