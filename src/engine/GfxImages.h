#pragma once
#include "engine/GfxDevice.h"
#include "engine/GfxImage.h"
#include <memory>
#include <string_view>
#include <vector>

class TResDb;

// The image list; owns its images. An image from an archive gets its textures when it is first
// drawn and lets them go once it has not been drawn for a while, so only what the screens in
// use show stays in memory; its pixels are read from the archive again when it comes back.
class TGfxImages : public TGfxSubscriber, public TImageSource {
public:
    explicit TGfxImages(TGfxDevice* device = nullptr) { SetPublisher(device); }
    ~TGfxImages() override;

    bool MipMappping = false; // sic: the property keeps its historical spelling
    // Textures of an archive image not drawn for this many frames are let go; small ones stay.
    uint64_t ReleaseAfterFrames = 500;
    size_t KeepBelowBytes = 256 * 1024;

    int Count() const { return static_cast<int>(items_.size()); }
    TGfxImage* Items(int index) const;
    // First image whose name equals name ignoring case, or none.
    TGfxImage* Find(std::string_view name) const;
    TGfxImage* Add(std::unique_ptr<TGfxImage> image);
    TGfxImage* Add() { return Add(std::make_unique<TGfxImage>()); }
    void Remove(int index);
    void Clear();

    // Every image record, in record order, named after its key. Only each record's header is
    // read now; false at the first header that cannot be read (that image is not kept), with
    // its record in *failedRecord.
    bool LoadFromResDb(TResDb& db, int* failedRecord = nullptr);
    // Loads one image record's bytes as a new image; none when the record is damaged.
    TGfxImage* AddFromRecord(const std::string& name, const std::vector<uint8_t>& bytes);
    // Creates the textures of an image added by hand (a loaded picture, say).
    bool Upload(TGfxImage& image);
    // Images that hold textures now, and their bytes.
    int Resident(size_t* bytes = nullptr) const;

    bool MakeTextures(TGfxImage& image) override;
    uint64_t Frame() const override { return frame_; }
    bool DeviceMessage(int message) override;

protected:
    void ReleaseUnused();

    std::vector<std::unique_ptr<TGfxImage>> items_;
    uint64_t frame_ = 0;
};
