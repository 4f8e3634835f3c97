/*
 * Reads and writes a font's archive record: four 32-bit header fields, then a width/height pair
 * for each glyph, then an embedded image record. Parsing checks the glyph count against the limit
 * and the bytes present before it reserves memory. Serialising rejects the same out-of-range
 * values, so any record it writes can be parsed again.
 */
#include "engine/FontRecord.h"
#include "engine/RecordBytes.h"

namespace {

constexpr size_t kFontHeaderSize = 16;

bool GlyphSizeFits(int v) { return v >= 0 && v <= kMaxTextureSide; }

} // namespace

std::optional<TFontHeader> ParseFontHeader(const uint8_t* data, size_t size) {
    if (!data || size < kFontHeaderSize) return std::nullopt;
    recordio::TReader in(data, size);
    TFontHeader h;
    h.firstChar = in.I32() & 0xFF;
    h.spacing = in.I32();
    in.Take(4); // unused by the game
    const int32_t count = in.I32();
    if (count < 0 || count > kMaxFontGlyphs) return std::nullopt;
    // The product is computed in 64 bits; 10 glyphs need 80 bytes after the 16-byte header.
    if (uint64_t(count) * 8 > in.Remaining()) return std::nullopt;
    h.glyphSizes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const int w = in.I32();
        const int h2 = in.I32();
        if (!GlyphSizeFits(w) || !GlyphSizeFits(h2)) return std::nullopt;
        h.glyphSizes.emplace_back(w, h2);
    }
    // The offset now points just past the glyph table, where the image record begins.
    h.imageOffset = in.Offset();
    const auto image = ParseImageHeader(data + in.Offset(), in.Remaining());
    if (!image) return std::nullopt;
    h.image = *image;
    return h;
}

std::optional<TFontRecord> ParseFontRecord(const uint8_t* data, size_t size, size_t* consumed) {
    auto header = ParseFontHeader(data, size);
    if (!header) return std::nullopt;
    size_t imageBytes = 0;
    auto image = ParseImageRecord(data + header->imageOffset, size - header->imageOffset, &imageBytes);
    if (!image) return std::nullopt;
    TFontRecord rec;
    rec.firstChar = header->firstChar;
    rec.spacing = header->spacing;
    rec.glyphSizes = std::move(header->glyphSizes);
    rec.image = std::move(*image);
    // The bytes used run from the record's start through the end of its image.
    if (consumed) *consumed = header->imageOffset + imageBytes;
    return rec;
}

std::vector<uint8_t> SerializeFontRecord(const TFontRecord& record, uint8_t storeFormat) {
    if (record.glyphSizes.size() > size_t(kMaxFontGlyphs)) return {};
    for (const auto& [w, h] : record.glyphSizes)
        if (!GlyphSizeFits(w) || !GlyphSizeFits(h)) return {};
    std::vector<uint8_t> image = SerializeImageRecord(record.image, storeFormat);
    if (image.empty()) return {};
    recordio::TWriter out;
    out.I32(record.firstChar);
    out.I32(record.spacing);
    // The unused field is always written as 0.
    out.I32(0);
    out.I32(int32_t(record.glyphSizes.size()));
    for (const auto& [w, h] : record.glyphSizes) {
        out.I32(w);
        out.I32(h);
    }
    out.Append(image);
    return out.Take();
}
