/*
 * Reads and writes image records: a 33-byte header (one format byte, then eight 32-bit sizes)
 * followed by textureCount pages of stored pixels. ParseImageHeader reads and checks the geometry
 * through TGfxImage. ViewImagePixels builds on it to expose each page as 0xAARRGGBB rows, pointing
 * into the caller's buffer when it can and converting into its own vector when it cannot.
 * ParseImageRecord copies those views into owned pages. SerializeImageRecord writes the same
 * layout back, converting each row to the requested format.
 */
#include "engine/ImageRecord.h"
#include "engine/GfxImage.h"
#include "engine/PixelFormats.h"
#include "engine/RecordBytes.h"
#include <cstring>

size_t TImageHeader::PixelBytes() const {
    // Widened to size_t before multiplying so the int sizes cannot overflow int; e.g. 256x256 at 4
    // bytes over 2 pages gives 524288.
    return size_t(textureWidth) * size_t(textureHeight) * size_t(BytesPerPixel(format)) *
           size_t(textureCount);
}

std::optional<TImageHeader> ParseImageHeader(const uint8_t* data, size_t size) {
    // The header is one U8 plus eight I32, exactly kImageRecordHeaderSize bytes, so a shorter
    // buffer cannot hold it; the pages are not needed here.
    if (!data || size < kImageRecordHeaderSize) return std::nullopt;
    recordio::TReader in(data, size);
    TImageHeader h;
    h.format = in.U8();
    // pfNone pages would have to be invented out of nothing, so such a record is refused.
    if (BytesPerPixel(h.format) <= 0) return std::nullopt;

    // The sizes go through TGfxImage so Prepare can fill in and check them; the header keeps the
    // values as they stand after Prepare.
    TGfxImage image;
    image.PatternWidth = in.I32();
    image.PatternHeight = in.I32();
    image.VisibleWidth = in.I32();
    image.VisibleHeight = in.I32();
    image.PatternCount = in.I32();
    image.TextureWidth = in.I32();
    image.TextureHeight = in.I32();
    image.TextureCount = in.I32();
    if (image.TextureWidth > kMaxTextureSide || image.TextureHeight > kMaxTextureSide)
        return std::nullopt;
    // Zero or negative page counts are refused here, which later size_t casts of textureCount rely
    // on.
    if (image.TextureCount <= 0) return std::nullopt;
    if (!image.Prepare()) return std::nullopt;
    // A pattern beyond the last cell would point at a page that does not exist.
    if (int64_t(image.PatternCount) > int64_t(image.PerPage()) * image.TextureCount)
        return std::nullopt;
    h.patternWidth = image.PatternWidth;
    h.patternHeight = image.PatternHeight;
    h.visibleWidth = image.VisibleWidth;
    h.visibleHeight = image.VisibleHeight;
    h.patternCount = image.PatternCount;
    h.textureWidth = image.TextureWidth;
    h.textureHeight = image.TextureHeight;
    h.textureCount = image.TextureCount;
    return h;
}

std::optional<TImagePixels> ViewImagePixels(const uint8_t* data, size_t size, size_t* consumed) {
    const auto header = ParseImageHeader(data, size);
    if (!header) return std::nullopt;
    // 64-bit arithmetic keeps a large page from wrapping before it is compared with the buffer.
    const uint64_t pageBytes = uint64_t(header->textureWidth) * uint64_t(header->textureHeight) *
                               uint64_t(BytesPerPixel(header->format));
    // The subtraction cannot underflow because ParseImageHeader already required size >=
    // kImageRecordHeaderSize.
    if (pageBytes * uint64_t(header->textureCount) > size - kImageRecordHeaderSize)
        return std::nullopt;

    TImagePixels out;
    out.header = *header;
    const uint8_t* stored = data + kImageRecordHeaderSize;
    const size_t pagePixels = size_t(header->textureWidth) * size_t(header->textureHeight);
    const int format = header->format;
    // Formats without alpha write their X bits as ones, so their bytes already read as opaque.
    out.opaque = format == pfX8R8G8B8 || format == pfR5G6B5 || format == pfR3G3B2 ||
                 format == pfX1R5G5B5 || format == pfX4R4G4B4;
    // 32-bit stored pages are used in place; the pages are contiguous, each pageBytes after the
    // last.
    if (format == pfA8R8G8B8 || format == pfX8R8G8B8) {
        for (int p = 0; p < header->textureCount; ++p)
            out.pages.push_back(stored + size_t(p) * pageBytes);
        // A picture with nothing see-through can be copied rather than blended.
        const size_t count = pagePixels * size_t(header->textureCount);
        bool opaque = true;
        // Byte 3 of each little-endian pixel is its alpha (or X) byte; the scan stops at the first
        // one below 0xFF.
        for (size_t i = 0; i < count && opaque; ++i) opaque = stored[i * 4 + 3] == 0xFF;
        // For X8R8G8B8 opaque stays true from the format check, since the copy below forces full
        // alpha.
        if (format == pfA8R8G8B8) out.opaque = opaque;
        // X bits that are not ones would read as see-through in a texture with alpha.
        if (format == pfX8R8G8B8 && !opaque) {
            // Only when some X byte is not 0xFF is the whole image copied, and every page pointer
            // is moved into the copy.
            out.converted.resize(count);
            std::memcpy(out.converted.data(), stored, count * 4);
            for (uint32_t& px : out.converted) px |= 0xFF000000u;
            for (int p = 0; p < header->textureCount; ++p)
                out.pages[size_t(p)] =
                    reinterpret_cast<const uint8_t*>(out.converted.data() + size_t(p) * pagePixels);
        }
    } else {
        // All pages are converted in one call, treating the contiguous stored pages as a single
        // run of pixels.
        out.converted.resize(pagePixels * size_t(header->textureCount));
        RowToArgb(format, stored, out.converted.data(), out.converted.size());
        for (int p = 0; p < header->textureCount; ++p)
            out.pages.push_back(
                reinterpret_cast<const uint8_t*>(out.converted.data() + size_t(p) * pagePixels));
    }
    // Set only on success: the header plus the stored bytes, e.g. 33 + 524288 = 524321 for two
    // 256x256 32-bit pages.
    if (consumed) *consumed = kImageRecordHeaderSize + size_t(pageBytes) * size_t(header->textureCount);
    return out;
}

std::optional<TImageRecord> ParseImageRecord(const uint8_t* data, size_t size, size_t* consumed) {
    const auto view = ViewImagePixels(data, size, consumed);
    if (!view) return std::nullopt;
    const TImageHeader& h = view->header;
    TImageRecord rec;
    rec.format = h.format;
    rec.patternWidth = h.patternWidth;
    rec.patternHeight = h.patternHeight;
    rec.visibleWidth = h.visibleWidth;
    rec.visibleHeight = h.visibleHeight;
    rec.patternCount = h.patternCount;
    rec.textureWidth = h.textureWidth;
    rec.textureHeight = h.textureHeight;
    rec.textureCount = h.textureCount;
    rec.pages.resize(size_t(h.textureCount));
    const size_t pagePixels = size_t(h.textureWidth) * size_t(h.textureHeight);
    for (size_t p = 0; p < rec.pages.size(); ++p) {
        TPixelPage& page = rec.pages[p];
        page.width = h.textureWidth;
        page.height = h.textureHeight;
        page.pixels.resize(pagePixels);
        // memcpy reads the view's page pointers, which need not be 4-byte aligned.
        std::memcpy(page.pixels.data(), view->pages[p], pagePixels * 4);
        // Forces full alpha whether the view used the stored bytes or the converted copy.
        if (h.format == pfX8R8G8B8)
            for (uint32_t& px : page.pixels) px |= 0xFF000000u;
    }
    return rec;
}

std::vector<uint8_t> SerializeImageRecord(const TImageRecord& record, uint8_t storeFormat) {
    const int bpp = BytesPerPixel(storeFormat);
    if (bpp <= 0) return {};
    if (record.textureWidth <= 0 || record.textureHeight <= 0) return {};
    // Each page must exist and match the texture size, because the rows are read straight from
    // page.pixels.
    if (record.textureCount != int(record.pages.size())) return {};
    const size_t pixelsPerPage = size_t(record.textureWidth) * size_t(record.textureHeight);
    for (const TPixelPage& page : record.pages) {
        if (page.width != record.textureWidth || page.height != record.textureHeight ||
            page.pixels.size() != pixelsPerPage)
            return {};
    }

    // Fields are written in the same order ParseImageHeader reads them.
    recordio::TWriter out;
    out.U8(storeFormat);
    out.I32(record.patternWidth);
    out.I32(record.patternHeight);
    out.I32(record.visibleWidth);
    out.I32(record.visibleHeight);
    out.I32(record.patternCount);
    out.I32(record.textureWidth);
    out.I32(record.textureHeight);
    out.I32(record.textureCount);
    const size_t rowBytes = size_t(record.textureWidth) * size_t(bpp);
    for (const TPixelPage& page : record.pages) {
        for (int y = 0; y < page.height; ++y) {
            // Each row takes width times bpp bytes in the output, e.g. 128 bytes for a 64-pixel
            // row at 2 bytes per pixel.
            RowFromArgb(storeFormat, page.pixels.data() + size_t(y) * size_t(page.width),
                        out.Grow(rowBytes), size_t(page.width));
        }
    }
    return out.Take();
}
