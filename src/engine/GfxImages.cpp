/*
 * Holds the image list, acts as every added image's texture source, and follows the device's
 * messages. Images come in by hand, from one record's bytes (pixels kept in Pages) or from an
 * archive (header only, pixels read again at each upload). Textures are made through MakeTextures
 * when an image is first drawn. Each end-of-scene message advances frame_, and every 64th one runs
 * ReleaseUnused, which lets go of large archive textures not drawn for ReleaseAfterFrames frames.
 * A lost device drops all textures, a reset clears LoadFailed so images return when next drawn,
 * and a released device empties the list.
 */
#include "engine/GfxImages.h"
#include "engine/GfxDb.h"
#include "engine/GfxImageUpload.h"
#include "engine/TextUtil.h"

namespace {

// Letting go is judged this often, not every frame.
constexpr uint64_t kSweepEvery = 64;

} // namespace

// Clear destroys textures through the device before the images holding their ids are freed.
TGfxImages::~TGfxImages() { Clear(); }

TGfxImage* TGfxImages::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[index].get();
}

TGfxImage* TGfxImages::Find(std::string_view name) const {
    for (const auto& image : items_)
        if (SameText(image->Name, name)) return image.get();
    return nullptr;
}

TGfxImage* TGfxImages::Add(std::unique_ptr<TGfxImage> image) {
    // An image that already names a source keeps it.
    if (!image->Source) image->Source = this;
    items_.push_back(std::move(image));
    return items_.back().get();
}

void TGfxImages::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    // Textures are destroyed only while a device publisher is attached.
    if (Publisher()) ReleaseImage(*items_[index], Publisher()->Renderer());
    items_.erase(items_.begin() + index);
}

void TGfxImages::Clear() {
    if (Publisher())
        for (auto& image : items_) ReleaseImage(*image, Publisher()->Renderer());
    items_.clear();
}

bool TGfxImages::Upload(TGfxImage& image) {
    return Publisher() && Publisher()->Running() && UploadImage(image, Publisher()->Renderer());
}

bool TGfxImages::MakeTextures(TGfxImage& image) { return Upload(image); }

int TGfxImages::Resident(size_t* bytes) const {
    int count = 0;
    size_t total = 0;
    for (const auto& image : items_)
        if (!image->Textures.empty()) {
            ++count;
            total += image->TextureBytes();
        }
    if (bytes) *bytes = total;
    return count;
}

TGfxImage* TGfxImages::AddFromRecord(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto record = ParseImageRecord(bytes.data(), bytes.size());
    if (!record) return nullptr;
    auto image = std::make_unique<TGfxImage>();
    // On a refused record the unique_ptr frees the new image; nothing is added.
    if (!AssignImageRecord(*image, std::move(*record))) return nullptr;
    image->Name = name;
    image->Source = this;
    TGfxImage* added = Add(std::move(image));
    // Uploaded at once only while the device runs, else at first draw; on failure the image just
    // appended is the last one, so removing Count() - 1 takes it out again.
    if (Publisher() && Publisher()->Running() && !Upload(*added)) {
        Remove(Count() - 1);
        return nullptr;
    }
    return added;
}

bool TGfxImages::LoadFromResDb(TResDb& db, int* failedRecord) {
    if (!db.Ensure()) return false;
    for (int i = 0; i < db.RecordCount(); ++i) {
        if (db.RecordType(i) != kRecordImage) continue;
        TRecordData head;
        std::optional<TImageHeader> header;
        // Only the header bytes are read; a failed read leaves header empty and is treated as a
        // bad header.
        if (db.ReadRecord(i, head, nullptr, kImageRecordHeaderSize))
            header = ParseImageHeader(head.data(), head.size);
        auto image = std::make_unique<TGfxImage>();
        if (!header || !AssignImageHeader(*image, *header)) {
            // Images added for earlier records stay in the list.
            if (failedRecord) *failedRecord = i;
            return false;
        }
        image->Name = db.RecordKey(i);
        // The image keeps a pointer to db and reads it at each upload, so db must outlive these
        // images.
        image->Archive = &db;
        image->Record = i;
        image->Source = this;
        Add(std::move(image));
    }
    return true;
}

void TGfxImages::ReleaseUnused() {
    if (!Publisher()) return;
    for (auto& image : items_) {
        // Only what can be read again is let go; small pictures are not worth the churn.
        if (!image->Archive || image->Textures.empty() || image->TextureBytes() < KeepBelowBytes)
            continue;
        // Example: LastUse 100 and ReleaseAfterFrames 500 qualify once frame_ passes 600; sweeps
        // run at multiples of 64, so the textures go at frame 640.
        if (image->LastUse + ReleaseAfterFrames < frame_)
            ReleaseImage(*image, Publisher()->Renderer());
    }
}

bool TGfxImages::DeviceMessage(int message) {
    switch (message) {
    case msgDeviceRelease:
        Clear();
        break;
    case msgDeviceLost:
        // Textures go but LoadFailed stays; the reset message clears it.
        for (auto& image : items_) ReleaseImage(*image, Publisher()->Renderer());
        break;
    case msgDeviceReset:
        // Every picture comes back as it is next drawn.
        for (auto& image : items_) image->LoadFailed = false;
        break;
    case msgEndScene:
        // frame_ counts scenes, and it is the clock LastUse is stamped with.
        if (++frame_ % kSweepEvery == 0) ReleaseUnused();
        break;
    default:
        break;
    }
    // Every message is reported as handled.
    return true;
}
