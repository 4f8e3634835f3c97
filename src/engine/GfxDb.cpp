/*
 * Reads a packed resource archive laid out as a 12-byte header (signature, record count, table
 * offset), a table of length-prefixed keys each followed by a record offset, and at each offset a
 * 44-byte record header followed by a zlib stream. Update picks from OpenMode whether to read the
 * table or write an empty archive. After a successful read it keeps a second read-only handle in
 * kept_, which ReadRecord reads through under keptLock_. ReadTable fills entries_ through the
 * bounds-checked TFile and checks every size against the file before any buffer is sized from it.
 * ReadStream instead re-reads the whole table from a fresh handle.
 */
#include "engine/GfxDb.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <libdeflate.h>
#include <memory>
#include <openssl/evp.h>
#include <system_error>
#include <utility>
#include <zlib.h>

#include "engine/TextUtil.h"

namespace {

constexpr size_t kTableEntryMin = 8; // key length + offset, with an empty key
// Deflate's best case is a 258-byte match in two bits; nothing real comes near it, so a
// larger unpacked size is a lie we need not allocate for.
constexpr int64_t kMaxInflateRatio = 1032;
// Lets a tiny packed size still claim a little output: PackedSize 0 allows up to 258 unpacked
// bytes, and PackedSize 10 allows 10*1032+258 = 10578.
constexpr int64_t kInflateSlack = 258;

// Little-endian decoders that assemble each value byte by byte, so neither host byte order nor
// alignment matters.
uint16_t U16At(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t U32At(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t I32At(const uint8_t* p) {
    return int32_t(U32At(p));
}
// The double is stored as its IEEE bits, low word first; bit_cast reinterprets them without
// numeric conversion.
double DoubleAt(const uint8_t* p) {
    return std::bit_cast<double>(uint64_t(U32At(p)) | uint64_t(U32At(p + 4)) << 32);
}

} // namespace

// Bounds-checked reads from an archive on disk; nothing is read past the size seen at open.
class TResDb::TFile {
  public:
    // On any failure the handle stays null and size_ stays 0, so IsOpen is false and every later
    // Seek or Read fails.
    explicit TFile(const std::string& path) {
        std::error_code ec;
        // A directory opens and reports a nonsense size, so only regular files are archives.
        if (!std::filesystem::is_regular_file(path, ec)) return;
        file_.reset(std::fopen(path.c_str(), "rb"));
        if (!file_) return;
        long size = -1;
        // The size is found by seeking to the end; ftell reports -1 on failure, which the next
        // check turns into a closed handle.
        if (std::fseek(file_.get(), 0, SEEK_END) == 0) size = std::ftell(file_.get());
        // Rewinding is required so the first Read starts at byte 0, matching pos_.
        if (size < 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
            file_.reset();
            return;
        }
        size_ = size;
    }

    bool IsOpen() const { return file_ != nullptr; }
    int64_t Size() const { return size_; }
    int64_t Remaining() const { return size_ - pos_; }

    // Seeking to exactly size_ is allowed and leaves Remaining at 0, so only zero-length reads
    // succeed there.
    bool Seek(int64_t offset) {
        if (!file_ || offset < 0 || offset > size_) return false;
        if (std::fseek(file_.get(), long(offset), SEEK_SET) != 0) return false;
        pos_ = offset;
        return true;
    }
    bool Read(void* dst, size_t n) {
        // The request is checked against the size seen at open, so a read past it fails before
        // fread runs.
        if (!file_ || int64_t(n) > Remaining()) return false;
        if (n > 0 && std::fread(dst, 1, n, file_.get()) != n) return false;
        pos_ += int64_t(n);
        return true;
    }
    bool ReadI32(int32_t& value) {
        uint8_t b[4];
        if (!Read(b, sizeof b)) return false;
        value = I32At(b);
        return true;
    }

  private:
    struct TCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, TCloser> file_;
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

namespace {

// Header layout: type at 0, unpacked size at 2, packed size at 6, timestamp at 10, MD5 at 18..33,
// cipher flag at 34, and IV words at 36 and 40, ending at byte 44.
void DecodeRecordHeader(const uint8_t* h, TResDbEntry& e) {
    e.RecordType = U16At(h);
    e.UnpackedSize = I32At(h + 2);
    e.PackedSize = I32At(h + 6);
    e.TimeStamp = DoubleAt(h + 10);
    std::memcpy(e.Md5.data(), h + 18, e.Md5.size());
    e.CipherFlag = U16At(h + 34);
    e.CipherIV = {U32At(h + 36), U32At(h + 40)};
}

struct TDecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates a whole zlib stream (its checksum included) that must yield exactly `size` bytes.
// Bytes after the stream's end are ignored, as they always were.
bool InflateExact(const std::vector<uint8_t>& packed, size_t size, TRecordData& out) {
    // A decompressor is allocated per call, and the unique_ptr frees it on every return path.
    std::unique_ptr<libdeflate_decompressor, TDecompressorFree> d(libdeflate_alloc_decompressor());
    if (!d) return false;
    // At least one byte is allocated so data() is non-null even for an empty record, while
    // out.size still reports 0.
    out.bytes = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(size, 1));
    out.size = size;
    size_t used = 0, produced = 0;
    // The input-consumed count in used is never checked, which is why trailing bytes pass; output
    // beyond size fails the call, and the produced check rejects a stream that ends short.
    const libdeflate_result r = libdeflate_zlib_decompress_ex(
        d.get(), packed.data(), packed.size(), out.bytes.get(), size, &used, &produced);
    return r == LIBDEFLATE_SUCCESS && produced == size;
}

// The first `limit` bytes of a zlib stream, for reading a header without the whole record.
bool InflatePrefix(const std::vector<uint8_t>& packed, size_t limit, TRecordData& out) {
    // Zero-initialising leaves the allocator fields null, so inflateInit uses zlib's default
    // allocators.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    out.bytes = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(limit, 1));
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = out.bytes.get();
    z.avail_out = uInt(limit);
    int ret = Z_OK;
    while (ret == Z_OK && z.avail_out > 0) ret = inflate(&z, Z_NO_FLUSH);
    out.size = limit - z.avail_out;
    inflateEnd(&z);
    // Succeeds only when exactly limit bytes came out; a valid stream that ends earlier still
    // fails.
    return (ret == Z_OK || ret == Z_STREAM_END) && out.size == limit;
}

// A failure of the digest call itself counts as a mismatch.
bool DigestMatches(const uint8_t* data, size_t size, const std::array<uint8_t, 16>& md5) {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(data, size, digest, &digestLength, EVP_md5(), nullptr) != 1) return false;
    return digestLength == md5.size() && std::memcmp(digest, md5.data(), md5.size()) == 0;
}

} // namespace

const char* RecordErrorText(TRecordError error) {
    switch (error) {
    case TRecordError::None: return "no error";
    case TRecordError::NoArchive: return "the archive cannot be read";
    case TRecordError::NoRecord: return "no such record";
    case TRecordError::Unreadable: return "the record is cut short";
    case TRecordError::Enciphered: return "the record is enciphered";
    case TRecordError::Damaged: return "the record is damaged";
    }
    // Reached only for a value outside the enum's six members.
    return "unknown error";
}

// Clearing opened_ makes the next Ensure reopen. entries_ is left as it was, and kept_ is dropped
// under the lock so a ReadRecord already holding it finishes first.
void TResDb::SetFileName(std::string value) {
    fileName_ = std::move(value);
    opened_ = false;
    std::lock_guard lock(*keptLock_);
    kept_.reset();
}

bool TResDb::Update() {
    std::error_code ec;
    bool read = false;
    // ReadOnly reads and Overwrite always writes an empty archive. Update reads when the file
    // exists and creates it otherwise; any other mode value counts as opened without touching the
    // file.
    switch (OpenMode) {
    case opReadOnly:
        read = true;
        break;
    case opOverwrite:
        opened_ = WriteEmpty();
        break;
    case opUpdate:
        read = std::filesystem::exists(fileName_, ec);
        if (!read) opened_ = WriteEmpty();
        break;
    default:
        opened_ = true;
        break;
    }
    std::lock_guard lock(*keptLock_);
    kept_.reset();
    if (read) {
        // The table is read through a temporary TFile that closes at the end of this block.
        TFile file(fileName_);
        opened_ = ReadTable(file);
        // Records are read from this handle from now on, so the file read is the file listed.
        if (opened_) kept_.reset(std::fopen(fileName_.c_str(), "rb"));
        // Even with the table read, a failed second fopen leaves the archive unopened.
        opened_ = opened_ && kept_;
    }
    return opened_;
}

bool TResDb::Ensure() {
    return opened_ || Update();
}

std::string TResDb::RecordKey(int index) const {
    if (index < 0 || index >= RecordCount()) return "[invalid-record-#]";
    return entries_[size_t(index)].Key;
}

int TResDb::RecordType(int index) const {
    if (index < 0 || index >= RecordCount()) return 0;
    return entries_[size_t(index)].RecordType;
}

// Linear scan where the first match wins, so later records with a duplicate key cannot be found by
// key.
int TResDb::IndexOf(std::string_view key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameText(entries_[i].Key, key)) return int(i);
    return -1;
}

bool TResDb::ReadTable(TFile& file) {
    // Everything is reset first so a failure before the table leaves no stale state.
    entries_.clear();
    fileSize_ = 0;
    count_ = 0;
    tableOffset_ = 0;

    uint8_t header[kHeaderSize];
    if (!file.Read(header, sizeof header)) return false;
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return false;
    count_ = I32At(header + 4);
    tableOffset_ = I32At(header + 8);
    fileSize_ = file.Size();

    // Table pass: a failure leaves no list at all.
    if (count_ < 0 || tableOffset_ < kHeaderSize || !file.Seek(tableOffset_)) return false;
    // Each entry needs at least 8 bytes, so an impossible count is refused before the loop; for
    // example, 80 remaining bytes allow at most 10 entries.
    if (count_ > file.Remaining() / int64_t(kTableEntryMin)) return false;
    std::vector<TResDbEntry> list;
    for (int32_t i = 0; i < count_; ++i) {
        TResDbEntry entry;
        int32_t keyLength = 0;
        if (!file.ReadI32(keyLength)) return false;
        // The key must leave 4 bytes after it for the record offset.
        if (keyLength < 0 || keyLength > file.Remaining() - 4) return false;
        entry.Key.resize(size_t(keyLength));
        if (!file.Read(entry.Key.data(), entry.Key.size())) return false;
        if (!file.ReadI32(entry.Offset)) return false;
        list.push_back(std::move(entry));
    }
    entries_ = std::move(list);

    // Header pass: a failure keeps the list, with the headers read so far.
    for (TResDbEntry& entry : entries_) {
        uint8_t h[kRecordHeaderSize];
        // Seek rejects negative offsets and offsets past the end, and Read needs all 44 header
        // bytes.
        if (!file.Seek(entry.Offset) || !file.Read(h, sizeof h)) return false;
        // Decoding into a copy means a rejected header leaves the entry with only its key and
        // offset.
        TResDbEntry decoded = entry;
        DecodeRecordHeader(h, decoded);
        // Remaining is measured just past the record header, so the packed data must fit in the
        // rest of the file.
        if (decoded.PackedSize < 0 || decoded.PackedSize > file.Remaining()) return false;
        // The int32 size widens to int64 before multiplying; for example, PackedSize 100 allows at
        // most 103458 unpacked bytes.
        if (decoded.UnpackedSize < 0 ||
            decoded.UnpackedSize > decoded.PackedSize * kMaxInflateRatio + kInflateSlack)
            return false;
        entry = std::move(decoded);
    }
    return true;
}

// Truncates the file. fileSize_ becomes the header size only if both the write and the close
// succeed.
bool TResDb::WriteEmpty() {
    entries_.clear();
    count_ = 0;
    tableOffset_ = kHeaderSize;
    fileSize_ = 0;
    uint8_t header[kHeaderSize] = {};
    std::memcpy(header, kSignature, sizeof kSignature);
    // The table offset is little-endian at bytes 8..11, so one byte holds 12 and the others stay
    // zero, as does the count at bytes 4..7.
    header[8] = kHeaderSize;
    std::FILE* f = std::fopen(fileName_.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    if (std::fclose(f) != 0 || !written) return false;
    fileSize_ = kHeaderSize;
    return true;
}

bool TResDb::ReadStream(std::string_view key, std::vector<uint8_t>& stream) {
    // Replaces entries_ with the table now on disk, independently of kept_ and the opened flag.
    TFile file(fileName_);
    if (!ReadTable(file)) return false;
    const int index = IndexOf(key);
    if (index < 0) return false;
    const TResDbEntry& entry = entries_[size_t(index)];
    // Nothing ever gives an archive a cipher key, so an enciphered record cannot be read.
    if (entry.CipherFlag != 0) return false;

    // ReadTable has already bounded PackedSize by the file size, which bounds this allocation.
    std::vector<uint8_t> packed(size_t(entry.PackedSize));
    if (!file.Seek(int64_t(entry.Offset) + kRecordHeaderSize)) return false;
    if (!file.Read(packed.data(), packed.size())) return false;

    TRecordData out;
    if (!InflateExact(packed, size_t(entry.UnpackedSize), out)) return false;
    if (!DigestMatches(out.data(), out.size, entry.Md5)) return false;
    // Appends only after inflation and the MD5 check both succeed.
    stream.insert(stream.end(), out.data(), out.data() + out.size);
    return true;
}

bool TResDb::ReadPacked(const TResDbEntry& entry, std::vector<uint8_t>& packed,
                        size_t limit) const {
    // A limit of 0 means the whole packed data; otherwise at most limit bytes are read.
    size_t n = size_t(entry.PackedSize);
    if (limit > 0) n = std::min(n, limit);
    packed.resize(n);
    std::lock_guard lock(*keptLock_);
    std::FILE* f = kept_.get();
    if (!f) return false;
    const int64_t at = int64_t(entry.Offset) + kRecordHeaderSize;
    // Bounds are checked against the size recorded when the table was read. The lock is held
    // across seek and read so threads sharing kept_ do not move each other's file position.
    if (at + int64_t(n) > fileSize_ || std::fseek(f, long(at), SEEK_SET) != 0) return false;
    return n == 0 || std::fread(packed.data(), 1, n, f) == n;
}

bool TResDb::ReadRecord(int index, TRecordData& out, TRecordError* error, size_t limit) const {
    auto fail = [error](TRecordError why) {
        if (error) *error = why;
        return false;
    };
    if (!opened_ || !kept_) return fail(TRecordError::NoArchive);
    if (index < 0 || index >= RecordCount()) return fail(TRecordError::NoRecord);
    const TResDbEntry& entry = entries_[size_t(index)];
    if (entry.CipherFlag != 0) return fail(TRecordError::Enciphered);
    std::vector<uint8_t> packed;
    // The prefix path is taken only when limit is smaller than the record; otherwise the whole
    // record is read and checked even if limit is set.
    if (limit > 0 && limit < size_t(entry.UnpackedSize)) {
        // A deflate block's tables come first; a few kilobytes of input cover any header.
        if (!ReadPacked(entry, packed, limit + 16384)) return fail(TRecordError::Unreadable);
        if (InflatePrefix(packed, limit, out)) return true;
        // If that slice was too short to yield the prefix, the whole packed data is read and
        // inflated once more.
        if (packed.size() < size_t(entry.PackedSize) && ReadPacked(entry, packed, 0) &&
            InflatePrefix(packed, limit, out))
            return true;
        return fail(TRecordError::Damaged);
    }
    if (!ReadPacked(entry, packed, 0)) return fail(TRecordError::Unreadable);
    if (!InflateExact(packed, size_t(entry.UnpackedSize), out) ||
        !DigestMatches(out.data(), out.size, entry.Md5)) {
        // Clearing out means a caller never keeps bytes that failed inflation or the digest.
        out = {};
        return fail(TRecordError::Damaged);
    }
    if (error) *error = TRecordError::None;
    return true;
}
