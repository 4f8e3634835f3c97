#pragma once
#include "engine/ImageRecord.h"
#include "platform/Renderer.h"
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Where one pattern lies: its page and the drawn part in pixels and in texture units.
struct TPatternRect {
    int page = 0;
    int left = 0, top = 0, width = 0, height = 0; // pixels on the page
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;          // far edge at start + size - 0.5
};

class TGfxImage;
class TResDb;

// What brings an image's textures when it is drawn without them (first use, or after they were
// let go), and counts the frames by which it judges what is still in use.
class TImageSource {
public:
    virtual ~TImageSource() = default;
    // False when the pixels cannot be had or the renderer refuses a texture.
    virtual bool MakeTextures(TGfxImage& image) = 0;
    virtual uint64_t Frame() const = 0;
};

// An image: equal-size pages cut into equal pattern cells, drawn by visible size.
class TGfxImage {
public:
    virtual ~TGfxImage() = default;

    std::string Name = "[unnamed]";
    int TextureWidth = 0, TextureHeight = 0, TextureCount = 0;
    int PatternWidth = 0, PatternHeight = 0;
    int VisibleWidth = 0, VisibleHeight = 0;
    int PatternCount = 0;
    int Quality = 2, AlphaLevel = 2;

    // Fills unset sizes from the texture size and checks texture >= pattern >= visible.
    // False leaves the image unusable.
    bool Prepare();

    int PerRow() const { return PatternWidth > 0 ? TextureWidth / PatternWidth : 0; }
    int PerColumn() const { return PatternHeight > 0 ? TextureHeight / PatternHeight : 0; }
    int PerPage() const { return int(std::min<int64_t>(int64_t(PerRow()) * PerColumn(), INT32_MAX)); }

    // Out-of-range patterns are clamped to the first or last one.
    int ClampPattern(int pattern) const;
    TPatternRect PatternRect(int pattern, bool mirrorX = false, bool mirrorY = false) const;

    // Reads a picture file (".tga", ".jpg"/".jpeg", ".png", else a bitmap) and cuts it into
    // cells of the pattern size on pages of the texture size, both set beforehand (unset
    // pattern and visible sizes come from the picture). The textures are made by the list.
    bool LoadFromFile(const std::string& fileName);

    // The pixels of an image from an archive are read again whenever its textures are made:
    // the image record at RecordOffset inside record Record of Archive. Only an image made by
    // hand or from a picture file keeps its pixels in Pages.
    const TResDb* Archive = nullptr;
    int Record = -1;
    size_t RecordOffset = 0;
    std::vector<TPixelPage> Pages;
    // One device texture per page while the device runs; 0 where a page has none.
    std::vector<platform::TextureId> Textures;
    platform::TextureId Texture(int page) const {
        return page >= 0 && page < int(Textures.size()) ? Textures[page] : 0;
    }

    // Makes the textures on first use; none when there is no source or loading failed.
    TImageSource* Source = nullptr;
    uint64_t LastUse = 0;    // the source's frame when last drawn
    bool LoadFailed = false; // not tried again every frame; a device reset clears it
    // The texture of `page` for drawing it now, made first when the image has none.
    platform::TextureId DrawTexture(int page);
    // Bytes of every page's pixels as a texture holds them.
    size_t TextureBytes() const {
        return size_t(TextureWidth) * size_t(TextureHeight) * size_t(std::max(TextureCount, 0)) * 4;
    }
};
