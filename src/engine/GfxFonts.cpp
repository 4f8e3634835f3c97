/*
 * Draws and measures bitmap-font text and manages the list of fonts. TextOutEx walks the text byte
 * by byte, lets TagAt consume colour tags, and draws each in-range glyph as a quad on the owner's
 * canvas, possibly several times for shadow, emboss and bold. It then moves right by Advance.
 * TextWidth repeats the same walk without drawing, so measured and drawn widths agree. TGfxFonts
 * builds fonts either from a whole record or, in LoadFromResDb, from only the header, recording
 * the archive, record index and image offset in the font's image; device messages release or reset
 * glyph textures.
 */
#include "engine/GfxFonts.h"
#include "engine/GfxCanvas.h"
#include "engine/GfxDb.h"
#include "engine/GfxImageUpload.h"
#include "engine/TextUtil.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Called with exactly 8 characters, so the digits fill all 32 bits; for example, "FF0000FF" gives
// 0xFF0000FF, and any non-hex character rejects the tag.
bool ParseHex8(std::string_view s, TGfxColor& out) {
    uint32_t v = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        v = v << 4 | uint32_t(d);
    }
    out = v;
    return true;
}

// Alpha is clamped to [0,1], scaled and rounded into the top byte, keeping the low 24 bits; for
// example, 0.5 becomes 127.5, which rounds to 128.
TGfxColor WithAlpha(TGfxColor c, float alpha) {
    const float a = std::clamp(alpha, 0.0f, 1.0f) * 255.0f;
    return (c & 0x00FFFFFF) | uint32_t(std::lround(a)) << 24;
}

float AlphaOf(TGfxColor c) { return float(c >> 24) / 255.0f; }

} // namespace

size_t TGfxFont::TagAt(std::string_view text, size_t i, TGfxColor& top, TGfxColor& bottom) const {
    constexpr size_t kTag = 10;
    // Needs the 10-character tag plus two more characters; a tag at 0 in 12-character text counts,
    // but in 11-character text it is drawn as plain characters.
    if (!ColorTags || i + kTag + 2 > text.size()) return 0;
    const char a = text[i], b = text[i + 1];
    const bool topTag = a == '#' && b == '$';
    const bool bottomTag = a == '&' && b == '$';
    const bool bothTag = a == '0' && b == 'x';
    if (!topTag && !bottomTag && !bothTag) return 0;
    TGfxColor c;
    if (!ParseHex8(text.substr(i + 2, 8), c)) return 0;
    // The colours are the caller's variables, so a tag stays in effect for the rest of the text.
    if (topTag || bothTag) top = c;
    if (bottomTag || bothTag) bottom = c;
    return kTag;
}

float TGfxFont::Advance(uint8_t ch) const {
    const int glyph = int(ch) - FirstChar;
    // Bytes outside the glyph range advance by a fraction of the visible width; for example, width
    // 20, SpaceFactor 0.3, Interleave 0 and Scale 1 give 6.
    if (glyph < 0 || glyph >= GlyphCount())
        return (float(Image.VisibleWidth) * SpaceFactor + Interleave) * Scale;
    return (float(GlyphSizes[glyph].first) + float(Spacing) + Interleave) * Scale;
}

void TGfxFont::TextOut(std::string_view text, float x, float y, TGfxColor color) {
    TextOutEx(text, x, y, color, color, fxBlend);
}

void TGfxFont::DrawGlyph(TGfxCanvas& canvas, int glyph, float x, float y, TGfxColor top,
                         TGfxColor bottom, uint32_t drawFx) {
    // The quad takes the image's visible size rather than the glyph's own width. Italic shifts the
    // top edge right and the bottom edge left by an eighth of the unscaled width.
    const float w = float(Image.VisibleWidth) * Scale, h = float(Image.VisibleHeight) * Scale;
    const float slant = (Style & fsItalic) ? float(Image.VisibleWidth) / 8 : 0.0f;
    const TPoint4 quad{{{x + slant, y}, {x + w + slant, y}, {x + w - slant, y + h},
                        {x - slant, y + h}}};
    // The top colour goes to the first two vertices and the bottom colour to the last two, giving
    // a vertical gradient.
    canvas.DrawQuad(&Image, glyph, quad, false, false, TColor4{{top, top, bottom, bottom}},
                    drawFx);
}

void TGfxFont::TextOutEx(std::string_view text, float x, float y, TGfxColor top,
                         TGfxColor bottom, uint32_t drawFx) {
    // Throws before anything is drawn.
    if (!Owner) throw std::logic_error("TGfxFont: Unassigned Owner property.");
    if (!Owner->Canvas) throw std::logic_error("TGfxFont: Unassigned Owner.Canvas property.");
    TGfxCanvas& canvas = *Owner->Canvas;
    const bool bold = (Style & fsBold) != 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t tag = TagAt(text, i, top, bottom)) {
            // Skips the rest of the tag, and the loop's own increment covers its last character.
            i += tag - 1;
            continue;
        }
        const auto ch = uint8_t(text[i]);
        const int glyph = int(ch) - FirstChar;
        if (glyph >= 0 && glyph < GlyphCount()) {
            if (Style & fsShadow) {
                // The shadow sits 2 scaled units right and 2 down, or 3 down for bold. Its alpha
                // follows the text: ShadowAlpha 0.5 with opaque text gives 128.
                const float dx = 2 * Scale * ShadowScale, dy = (bold ? 3 : 2) * Scale * ShadowScale;
                const TGfxColor sTop = WithAlpha(ShadowColor, ShadowAlpha * AlphaOf(top));
                const TGfxColor sBottom = WithAlpha(ShadowColor, ShadowAlpha * AlphaOf(bottom));
                DrawGlyph(canvas, glyph, x + dx, y + dy, sTop, sBottom, drawFx);
            }
            float gx = x, gy = y;
            if (Style & fsEmboss) {
                // The emboss copy is drawn at +1,+1 and the glyph moves to -1,-1, so they sit 2
                // unscaled units apart.
                const float a = EmbossAlpha * (bold ? 0.65f : 1.0f);
                DrawGlyph(canvas, glyph, x + 1, y + 1, WithAlpha(EmbossColor, a * AlphaOf(top)),
                          WithAlpha(EmbossColor, a * AlphaOf(bottom)), drawFx);
                gx -= 1;
                gy -= 1;
            }
            DrawGlyph(canvas, glyph, gx, gy, top, bottom, drawFx);
            // Bold adds two more copies, 1 unit above and 1 below.
            if (bold) {
                DrawGlyph(canvas, glyph, gx, gy - 1, top, bottom, drawFx);
                DrawGlyph(canvas, glyph, gx, gy + 1, top, bottom, drawFx);
            }
        }
        // Advances even for bytes that have no glyph.
        x += Advance(ch);
    }
}

float TGfxFont::TextWidth(std::string_view text) const {
    float width = 0;
    // These colours are discarded; only tag lengths matter for measuring.
    TGfxColor top = 0, bottom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t tag = TagAt(text, i, top, bottom)) {
            i += tag - 1;
            continue;
        }
        width += Advance(uint8_t(text[i]));
    }
    return width;
}

float TGfxFont::TextHeight(std::string_view text) const {
    // Ignores the text and returns the tallest glyph height scaled, or 0 with no glyphs.
    int tallest = 0;
    for (const auto& [w, h] : GlyphSizes) tallest = std::max(tallest, h);
    return float(tallest) * Scale;
}

TGfxFont* TGfxFonts::Items(int index) const {
    return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

TGfxFont* TGfxFonts::Find(std::string_view name) const {
    for (const auto& f : items_)
        if (SameText(f->Name, name)) return f.get();
    return nullptr;
}

TGfxFont* TGfxFonts::Add() {
    items_.push_back(std::make_unique<TGfxFont>(this));
    char name[16];
    // Numbers repeat after 100 adds, and Find returns the first font with a name.
    std::snprintf(name, sizeof name, "Font%02d", counter_++ % 100);
    items_.back()->Name = name;
    return items_.back().get();
}

TGfxFont* TGfxFonts::AddFromHeader(const std::string& name, const TFontHeader& header) {
    // The new font is last in the list, so pop_back removes exactly it when the image header is
    // rejected.
    TGfxFont* font = Add();
    if (!AssignImageHeader(font->Image, header.image)) {
        items_.pop_back();
        return nullptr;
    }
    font->Name = name;
    font->Image.Name = name;
    font->Image.Source = this;
    // Keeps FirstChar within 0..255, matching the byte values Advance and TextOutEx compare
    // against.
    font->FirstChar = header.firstChar & 0xFF;
    font->Spacing = header.spacing;
    font->GlyphSizes = header.glyphSizes;
    return font;
}

TGfxFont* TGfxFonts::AddFromRecord(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto header = ParseFontHeader(bytes.data(), bytes.size());
    if (!header) return nullptr;
    auto image = ParseImageRecord(bytes.data() + header->imageOffset,
                                  bytes.size() - header->imageOffset);
    if (!image) return nullptr;
    TGfxFont* font = AddFromHeader(name, *header);
    if (!font) return nullptr;
    // Textures are uploaded only when a device is running; on any failure the image is released
    // and the font removed.
    if (!AssignImageRecord(font->Image, std::move(*image)) ||
        (Publisher() && Publisher()->Running() &&
         !UploadImage(font->Image, Publisher()->Renderer()))) {
        if (Publisher()) ReleaseImage(font->Image, Publisher()->Renderer());
        items_.pop_back();
        return nullptr;
    }
    return font;
}

bool TGfxFonts::LoadFromResDb(TResDb& db, int* failedRecord) {
    if (!db.Ensure()) return false;
    for (int i = 0; i < db.RecordCount(); ++i) {
        if (db.RecordType(i) != kRecordFont) continue;
        TRecordData head;
        std::optional<TFontHeader> header;
        // Reads only the first kFontHeaderMaxSize unpacked bytes; a smaller record is read whole
        // and checked by its MD5.
        if (db.ReadRecord(i, head, nullptr, kFontHeaderMaxSize))
            header = ParseFontHeader(head.data(), head.size);
        TGfxFont* font = header ? AddFromHeader(db.RecordKey(i), *header) : nullptr;
        // Fonts added before the failing record stay in the list.
        if (!font) {
            if (failedRecord) *failedRecord = i;
            return false;
        }
        font->Image.Archive = &db;
        font->Image.Record = i;
        font->Image.RecordOffset = header->imageOffset;
    }
    return true;
}

bool TGfxFonts::MakeTextures(TGfxImage& image) {
    return Publisher() && Publisher()->Running() && UploadImage(image, Publisher()->Renderer());
}

TGfxFonts::~TGfxFonts() { Clear(); }

void TGfxFonts::Clear() {
    if (Publisher())
        for (auto& f : items_) ReleaseImage(f->Image, Publisher()->Renderer());
    items_.clear();
}

bool TGfxFonts::DeviceMessage(int message) {
    // Release empties the list, Lost frees textures but keeps the fonts, and Reset clears
    // LoadFailed; every message returns true.
    switch (message) {
    case msgDeviceRelease:
        Clear();
        break;
    case msgDeviceLost:
        for (auto& f : items_) ReleaseImage(f->Image, Publisher()->Renderer());
        break;
    case msgDeviceReset:
        // Glyphs come back as each font next draws.
        for (auto& f : items_) f->Image.LoadFailed = false;
        break;
    default:
        break;
    }
    return true;
}
