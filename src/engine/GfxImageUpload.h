#pragma once
#include "engine/GfxImage.h"
#include "engine/ImageRecord.h"

namespace platform {
class Renderer;
}

// Record types in the archives.
constexpr uint16_t kRecordImage = 1, kRecordFont = 3;

// Takes the record's geometry and pages; false when they do not make a usable image.
bool AssignImageRecord(TGfxImage& image, TImageRecord record);
// Takes a header's geometry (the pixels come later); false when it does not make a usable image.
bool AssignImageHeader(TGfxImage& image, const TImageHeader& header);
// Creates a texture for every page: from the archive record when the image has one (read and
// checked now), else from the kept pages. False when the pixels cannot be had, do not match the
// image, or the renderer refuses a texture; the image then has no textures.
bool UploadImage(TGfxImage& image, platform::Renderer& renderer);
void ReleaseImage(TGfxImage& image, platform::Renderer& renderer);
