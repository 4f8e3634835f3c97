// Pictures from an archive: read when first drawn, let go when unused, back after a reset.
#include "engine/FontRecord.h"
#include "engine/GfxCanvas.h"
#include "engine/GfxDb.h"
#include "engine/GfxFonts.h"
#include "engine/GfxImages.h"
#include "engine/PixelFormats.h"
#include "engine/ResDbWriter.h"
#include "platform/headless/RecordingRenderer.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::headless::RecordingRenderer;

namespace {

// One page of w x h pixels, every pixel different, half of them see-through.
TImageRecord Picture(int w, int h) {
    TImageRecord r;
    // Pattern, visible and texture sizes are all the same w x h, and the one pattern lives on one
    // texture page.
    r.patternWidth = r.visibleWidth = r.textureWidth = w;
    r.patternHeight = r.visibleHeight = r.textureHeight = h;
    r.patternCount = r.textureCount = 1;
    TPixelPage page{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        page.pixels.push_back((i % 2 ? 0xFF000000u : 0x40000000u) | uint32_t(i * 2654435761u >> 8));
    r.pages.push_back(page);
    return r;
}

// What a texture must hold for a record stored in `format`: the record read back.
std::vector<uint32_t> Expected(const TImageRecord& r, uint8_t format) {
    // Serializing and parsing again gives the pixels as they survive the format. Lossy formats
    // such as R5G6B5 are therefore compared with their converted values, not with the source.
    const auto bytes = SerializeImageRecord(r, format);
    return ParseImageRecord(bytes.data(), bytes.size())->pages[0].pixels;
}

struct Rig {
    // The file is named with the process id, so parallel runs of the suite use separate files.
    fs::path path = fs::temp_directory_path() / ("kelvora-images-" + std::to_string(getpid()));
    RecordingRenderer renderer;
    TGfxDevice device{renderer};
    TGfxCanvas canvas{&device};
    TGfxImages images{&device};
    TResDb db;

    // Writes the archive to disk, points the database at it read-only and starts the device. Each
    // test then loads images from db.
    explicit Rig(const TResDbWriter& w) {
        EXPECT_TRUE(w.Save(path.string()));
        db.SetFileName(path.string());
        db.OpenMode = opReadOnly;
        EXPECT_TRUE(device.Initialize());
    }
    // Flips one bit of the archive file, which is then opened afresh.
    void FlipBit(size_t at) {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        std::fseek(f, long(at), SEEK_SET);
        const int byte = std::fgetc(f);
        std::fseek(f, long(at), SEEK_SET);
        std::fputc(byte ^ 1, f);
        std::fclose(f);
        db.SetFileName(path.string());
    }
    ~Rig() { fs::remove(path); }

    // One scene that draws the named images.
    void Scene(std::initializer_list<const char*> names) {
        // The lambda captures names by reference, which holds only for the Render call below.
        device.OnRender = [&](TGfxDevice&) {
            for (const char* name : names) canvas.DrawPattern(images.Find(name), 0, 0, 0, fxBlend);
        };
        device.Render(0, true);
    }
    // Returns null when the image is unknown, has no texture, or the renderer no longer holds its
    // first texture. That last case is how the tests see a release.
    const RecordingRenderer::Texture* TextureOf(const char* name) {
        const TGfxImage* image = images.Find(name);
        if (!image || image->Textures.empty()) return nullptr;
        const auto it = renderer.textures.find(image->Textures[0]);
        return it == renderer.textures.end() ? nullptr : &it->second;
    }
};

} // namespace

TEST(GfxImagesTest, PicturesComeWhenFirstDrawnAndAfterADeviceReset) {
    const TImageRecord picture = Picture(5, 3);
    // Two formats carry alpha and two do not. Each is stored under its own name built from its
    // format value.
    const std::vector<uint8_t> formats = {pfA8R8G8B8, pfX8R8G8B8, pfR5G6B5, pfA4R4G4B4};
    TResDbWriter w;
    for (uint8_t f : formats) w.Add("p" + std::to_string(f), 1, SerializeImageRecord(picture, f));
    Rig rig(w);
    ASSERT_TRUE(rig.images.LoadFromResDb(rig.db));
    ASSERT_EQ(rig.images.Count(), int(formats.size()));
    EXPECT_EQ(rig.images.Resident(), 0) << "nothing is read before it is drawn";
    EXPECT_EQ(rig.images.Find("p5")->VisibleWidth, 5) << "the sizes are known at once";

    // Round 0 checks the first upload. Round 1 checks that the same pixels come back after the
    // textures were dropped.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first draw" : "after a reset");
        for (uint8_t f : formats) {
            const std::string name = "p" + std::to_string(f);
            SCOPED_TRACE(name);
            rig.renderer.batches.clear();
            rig.Scene({name.c_str()});
            const auto* texture = rig.TextureOf(name.c_str());
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->pixels, Expected(picture, f));
            // Only the formats with no alpha channel give an opaque texture.
            EXPECT_EQ(texture->opaque, f == pfX8R8G8B8 || f == pfR5G6B5);
            // The frame that asked for it drew it.
            ASSERT_EQ(rig.renderer.batches.size(), 1u);
            EXPECT_EQ(rig.renderer.batches[0].texture, rig.images.Find(name)->Textures[0]);
        }
        // A lost device followed by a reset leaves no image resident and no texture in the
        // renderer.
        rig.device.Notify(msgDeviceLost);
        rig.device.Notify(msgDeviceReset);
        EXPECT_EQ(rig.images.Resident(), 0);
        EXPECT_TRUE(rig.renderer.textures.empty());
    }
}

TEST(GfxImagesTest, BigPicturesNotDrawnForAWhileLetGoAndSmallOnesStay) {
    TResDbWriter w;
    w.Add("big", 1, SerializeImageRecord(Picture(64, 64), pfA8R8G8B8));
    w.Add("small", 1, SerializeImageRecord(Picture(8, 8), pfA8R8G8B8));
    Rig rig(w);
    ASSERT_TRUE(rig.images.LoadFromResDb(rig.db));
    // Big holds 64 * 64 * 4 = 16384 bytes, exactly this limit, and is let go after 100 undrawn
    // frames. Small holds 256 bytes and stays.
    rig.images.ReleaseAfterFrames = 100;
    rig.images.KeepBelowBytes = 64 * 64 * 4;
    rig.Scene({"big", "small"});
    ASSERT_EQ(rig.images.Resident(), 2);
    // Big is last drawn 90 frames before the check below, which is under 100.
    for (int i = 0; i < 90; ++i) rig.Scene({"big"});
    for (int i = 0; i < 90; ++i) rig.Scene({});
    EXPECT_NE(rig.TextureOf("big"), nullptr) << "drawn within the last 100 frames";
    // One hundred more undrawn frames put big 190 frames past its last draw.
    for (int i = 0; i < 100; ++i) rig.Scene({});
    EXPECT_EQ(rig.TextureOf("big"), nullptr);
    EXPECT_NE(rig.TextureOf("small"), nullptr);
    // Drawing big again reads it back from the archive with the same pixels.
    rig.Scene({"big"});
    ASSERT_NE(rig.TextureOf("big"), nullptr);
    EXPECT_EQ(rig.TextureOf("big")->pixels, Expected(Picture(64, 64), pfA8R8G8B8));
}

TEST(GfxImagesTest, ARecordDamagedPastItsHeaderDrawsNothingAndIsNotReadAgainEveryFrame) {
    TResDbWriter w;
    const auto bytes = SerializeImageRecord(Picture(16, 16), pfA8R8G8B8);
    w.Add("good", 1, bytes);
    w.Add("bad", 1, bytes);
    Rig rig(w);
    ASSERT_TRUE(rig.db.Ensure());
    // The second record's digest no longer matches its bytes.
    rig.FlipBit(size_t(rig.db.Entries()[1].Offset) + 18);
    ASSERT_TRUE(rig.images.LoadFromResDb(rig.db));
    // Over three frames, the good image gets a texture while the bad one is marked as failed and
    // gets none.
    for (int i = 0; i < 3; ++i) rig.Scene({"good", "bad"});
    EXPECT_NE(rig.TextureOf("good"), nullptr);
    EXPECT_EQ(rig.TextureOf("bad"), nullptr);
    EXPECT_TRUE(rig.images.Find("bad")->LoadFailed);
    TRecordData data;
    TRecordError error = TRecordError::None;
    // Reading the record directly reports the damage as Damaged.
    EXPECT_FALSE(rig.db.ReadRecord(1, data, &error));
    EXPECT_EQ(error, TRecordError::Damaged);
}

TEST(GfxImagesTest, FontsKnowTheirGlyphsAtOnceAndDrawTheirPixelsWhenFirstUsed) {
    TFontRecord font;
    font.firstChar = 65;
    // Glyphs 'A' and 'B' (from firstChar 65) are 3 and 4 pixels wide, so TextWidth of "AB" is 3 +
    // 4 = 7.
    font.glyphSizes = {{3, 5}, {4, 5}};
    font.image = Picture(8, 5);
    // The 8-pixel-wide picture is split into two 4-wide patterns, one per glyph.
    font.image.patternWidth = font.image.visibleWidth = 4;
    font.image.patternCount = 2;
    TResDbWriter w;
    w.Add("small", 3, SerializeFontRecord(font, pfA8R8G8B8));
    Rig rig(w);
    TGfxFonts fonts(&rig.device, &rig.canvas);
    ASSERT_TRUE(fonts.LoadFromResDb(rig.db));
    TGfxFont* f = fonts.Find("small");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GlyphSizes, font.glyphSizes);
    EXPECT_FLOAT_EQ(f->TextWidth("AB"), 7.0f);
    // Glyph sizes are known right after loading, but no texture exists until text is drawn.
    EXPECT_TRUE(f->Image.Textures.empty());
    rig.device.OnRender = [&](TGfxDevice&) { f->TextOut("AB", 0, 0, 0xFFFFFFFF); };
    rig.device.Render(0, true);
    ASSERT_EQ(f->Image.Textures.size(), 1u);
    EXPECT_EQ(rig.renderer.textures.at(f->Image.Textures[0]).pixels,
              Expected(font.image, pfA8R8G8B8));
}
