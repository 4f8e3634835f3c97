/*
 * Turns one image entry into a record of texture pages. Each frame is drawn at the pattern size
 * from an SVG or PNG, and the frames are then copied into pattern cells laid out row by row across
 * as many pages as needed. If the entry gives no texture size, TightPageSize picks the page size
 * with the fewest total pixels. With a shared source, the picture is drawn once and passed through
 * TransformFrame for each frame index; otherwise each frame has its own file. Failures set the
 * error string and return an empty optional.
 */
#include "tools/ImageBuilder.h"
#include "engine/PictureFile.h"
#include "engine/TextUtil.h"
#include "tools/SvgRaster.h"
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <tuple>

namespace {

// Nearest-neighbour fit of a loaded picture to the cell, for PNG sources of another size.
TPixelPage Fit(const TPixelPage& p, int width, int height) {
    // A matching size returns a copy of the picture. Otherwise each output pixel takes the source
    // pixel at the scaled coordinate: a 32-wide source fitted to 64 maps output x=63 to source
    // 63*32/64=31.
    if (p.width == width && p.height == height) return p;
    TPixelPage out{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels[size_t(y) * width + x] =
                p.pixels[size_t(y * p.height / height) * p.width + size_t(x * p.width / width)];
    return out;
}

} // namespace

std::pair<int, int> TightPageSize(int pw, int ph, int count, int maxSide) {
    // For bad counts or a cell bigger than maxSide, the page is just the cell itself.
    if (pw <= 0 || ph <= 0 || count <= 0 || pw > maxSide || ph > maxSide) return {pw, ph};
    int64_t bestArea = INT64_MAX;
    int bestPages = 0, bestW = pw, bestH = ph;
    // Example with 48x48 cells, count 5 and maxSide 2048: cols=1 gives 48x240, area 11520. cols=2
    // and 3 give 13824, and cols=4 gives 18432. cols=5 gives 240x48, also 11520, with the same
    // page count and the same longest side, so it does not win and 48x240 is kept.
    for (int cols = 1; cols <= std::min(count, maxSide / pw); ++cols) {
        // Rows are capped by the side limit; the cells that do not fit spill onto more pages.
        const int rows = std::min((count + cols - 1) / cols, maxSide / ph);
        const int pages = (count + cols * rows - 1) / (cols * rows);
        const int w = cols * pw, h = rows * ph;
        const int64_t area = int64_t(w) * h * pages;
        const bool better = area < bestArea ||
                            (area == bestArea && (pages < bestPages ||
                                                  (pages == bestPages &&
                                                   std::max(w, h) < std::max(bestW, bestH))));
        if (better) {
            bestArea = area;
            bestPages = pages;
            bestW = w;
            bestH = h;
        }
    }
    return {bestW, bestH};
}

std::optional<TPixelPage> DrawSource(const std::string& path, int width, int height,
                                     std::string& error) {
    if (EndsWithText(path, ".svg")) return RasteriseSvg(path, width, height, error);
    auto picture = LoadPicture(path);
    if (!picture) {
        error = path + ": cannot read the picture";
        return std::nullopt;
    }
    return Fit(*picture, width, height);
}

std::optional<TImageRecord> BuildImageRecord(const TImageEntry& entry, const std::string& baseDir,
                                             std::string& error) {
    const int pw = entry.patternWidth, ph = entry.patternHeight;
    TImageRecord r;
    r.format = 5;
    r.patternWidth = pw;
    r.patternHeight = ph;
    r.visibleWidth = entry.visibleWidth > 0 ? entry.visibleWidth : pw;
    r.visibleHeight = entry.visibleHeight > 0 ? entry.visibleHeight : ph;
    r.patternCount = entry.count;
    if (entry.textureWidth > 0) {
        r.textureWidth = entry.textureWidth;
        r.textureHeight = entry.textureHeight;
    } else {
        std::tie(r.textureWidth, r.textureHeight) = TightPageSize(pw, ph, entry.count);
    }
    // The texture must hold at least one pattern cell, or the perPage division below would be by
    // zero.
    if (r.textureWidth < pw || r.textureHeight < ph || r.visibleWidth > pw ||
        r.visibleHeight > ph) {
        error = entry.line + ": sizes out of order (texture >= pattern >= visible)";
        return std::nullopt;
    }
    // Example: a 256x128 texture of 64x64 patterns gives 4 per row and 8 per page, so 10 frames
    // need 2 pages.
    const int perRow = r.textureWidth / pw, perPage = perRow * (r.textureHeight / ph);
    r.textureCount = (entry.count + perPage - 1) / perPage;

    const std::filesystem::path base(baseDir);
    std::optional<TPixelPage> sourceFrame;
    if (!entry.source.empty()) {
        sourceFrame = DrawSource((base / entry.source).string(), pw, ph, error);
        if (!sourceFrame) return std::nullopt;
    }
    // Pages start zero-filled, so cells with no frame stay all zero.
    for (int page = 0; page < r.textureCount; ++page)
        r.pages.push_back(TPixelPage{r.textureWidth, r.textureHeight,
                                     std::vector<uint32_t>(size_t(r.textureWidth) * r.textureHeight)});
    for (int i = 0; i < entry.count; ++i) {
        std::optional<TPixelPage> frame;
        if (sourceFrame) {
            frame = TransformFrame(*sourceFrame, FrameAt(entry, i));
        } else {
            frame = DrawSource((base / entry.frames[i]).string(), pw, ph, error);
            if (!frame) return std::nullopt;
        }
        // Example with perRow 4 and perPage 8: frame 9 goes to page 1, cell 1, at cx=pw, cy=0.
        TPixelPage& page = r.pages[i / perPage];
        const int q = i % perPage;
        const int cx = (q % perRow) * pw, cy = (q / perRow) * ph;
        // The frame is copied one pixel row of width pw at a time into the page row at cy+y,
        // starting at column cx.
        for (int y = 0; y < ph; ++y)
            std::copy_n(frame->pixels.begin() + size_t(y) * pw, pw,
                        page.pixels.begin() + size_t(cy + y) * r.textureWidth + cx);
    }
    return r;
}
