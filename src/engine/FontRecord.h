#pragma once
#include "engine/ImageRecord.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

constexpr int kMaxFontGlyphs = 256;

// A bitmap font as stored in an archive record: per glyph its width and height, then the
// glyph image with one pattern per glyph. `firstChar` is the low byte of the stored value.
struct TFontRecord {
    int firstChar = 32;
    int spacing = 0;
    std::vector<std::pair<int, int>> glyphSizes;
    TImageRecord image;
};

// Everything of a font record but its glyph pixels: the glyph table and the image header.
struct TFontHeader {
    int firstChar = 32;
    int spacing = 0;
    std::vector<std::pair<int, int>> glyphSizes;
    size_t imageOffset = 0; // where the image record starts
    TImageHeader image;
};

// Bytes enough for any font record's header.
constexpr size_t kFontHeaderMaxSize = 16 + 8 * kMaxFontGlyphs + kImageRecordHeaderSize;

// Reads the header from the first bytes of a record; fails as ParseFontRecord does, except that
// the glyph pixels need not be there.
std::optional<TFontHeader> ParseFontHeader(const uint8_t* data, size_t size);

// Reads one font record; fails on a short buffer, a glyph count outside 0..256 or larger than
// the bytes present, a glyph size outside 0..kMaxTextureSide, or a damaged image record.
std::optional<TFontRecord> ParseFontRecord(const uint8_t* data, size_t size,
                                           size_t* consumed = nullptr);

// Empty when the record cannot be read back (too many glyphs, a glyph size out of range,
// or an unwritable image).
std::vector<uint8_t> SerializeFontRecord(const TFontRecord& record, uint8_t storeFormat);
