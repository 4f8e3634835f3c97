// Engine figures: archive reading against the bare zlib + MD5 work, canvas batching, and a
// busy particle frame. Run: build-bench/bench/kelvora_bench
#include "engine/GfxCanvas.h"
#include "engine/GfxDb.h"
#include "engine/GfxDevice.h"
#include "engine/ParticleScript.h"
#include "engine/Random.h"
#include "engine/ResDbWriter.h"
#include "engine/XParticles.h"
#include "platform/headless/RecordingRenderer.h"
#include "tools/ParticleText.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <zlib.h>

namespace {

// Fills n bytes from a linear congruential sequence with a fixed seed, so every run builds the
// same data. Each byte is its 64-byte block index XOR four noise bits from the state's top byte,
// truncated to 8 bits. For example, byte 130 is block 2 XOR a value from 0 to 15, so the data
// compresses partly but never to nothing.
std::vector<uint8_t> PictureLikeBytes(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t s = 12345;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245 + 12345;
        v[i] = uint8_t((i / 64) ^ ((s >> 24) & 0x0F)); // gradients with noise, like artwork
    }
    return v;
}

struct ArchiveFixture {
    std::string path;
    // The member initializer runs before the constructor body, so the 4 << 20 = 4,194,304 bytes
    // already exist when Add copies them into the archive.
    std::vector<uint8_t> record = PictureLikeBytes(4 << 20);
    ArchiveFixture() {
        // The archive lives in the temp directory, and the path is kept so readers can open the
        // same file.
        path = (std::filesystem::temp_directory_path() / "kelvora-bench.fgg").string();
        TResDbWriter w;
        w.Add("picture", 1, record);
        w.Save(path);
    }
};

// The function-local static writes the archive once, on first use, and every caller shares it.
// Because it is called before the timed loop, the write is never part of a measurement.
ArchiveFixture& Archive() {
    static ArchiveFixture f;
    return f;
}

// Reads the whole record back by name through TResDb. A fresh vector each iteration keeps
// allocation inside the timing. The byte rate counts unpacked bytes, so it is comparable with the
// floor benchmarks.
void BM_ArchiveReadStream(benchmark::State& state) {
    ArchiveFixture& f = Archive();
    TResDb db;
    db.SetFileName(f.path);
    db.OpenMode = opReadOnly;
    for (auto _ : state) {
        std::vector<uint8_t> out;
        benchmark::DoNotOptimize(db.ReadStream("picture", out));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.record.size()));
}
BENCHMARK(BM_ArchiveReadStream)->Unit(benchmark::kMillisecond);

// The game's own archive: every record read and checked, as start-up checks them.
struct GameArchive {
    TResDb db;
    // These are the bytes that follow each record's header, read straight from the file rather
    // than through TResDb.
    std::vector<std::vector<uint8_t>> packed; // each record's zlib stream
    // Unpacked size per record, in the same order as packed, used to size the output buffers and
    // to check the inflate result.
    std::vector<size_t> sizes;
    // Sum of all unpacked sizes; it is the byte count each iteration reports.
    size_t bytes = 0;
    GameArchive() {
        const std::string path = std::string(KELVORA_RUNTIME_DIR) + "/Data/data.fgg";
        db.SetFileName(path);
        db.OpenMode = opReadOnly;
        // If the table cannot be read, packed and sizes stay empty and bytes stays zero.
        if (!db.Update()) return;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        for (const TResDbEntry& e : db.Entries()) {
            std::vector<uint8_t> p(size_t(e.PackedSize));
            // A record's stream starts kRecordHeaderSize bytes past its table offset, so seeking
            // there leaves only the compressed stream in p.
            std::fseek(file, e.Offset + TResDb::kRecordHeaderSize, SEEK_SET);
            // A short read leaves an empty buffer rather than partial bytes. The entry is still
            // pushed, so indices stay aligned with sizes.
            if (std::fread(p.data(), 1, p.size(), file) != p.size()) p.clear();
            packed.push_back(std::move(p));
            sizes.push_back(size_t(e.UnpackedSize));
            bytes += size_t(e.UnpackedSize);
        }
        std::fclose(file);
    }
};

// Same once-only pattern: the table and every packed stream are loaded on the first call, ahead of
// any timed loop.
GameArchive& Game() {
    static GameArchive g;
    return g;
}

// Each pass reads every record by index, with its file and table work. A failed read marks the run
// as errored; the rest of that pass is still read.
void BM_GameArchiveEveryRecord(benchmark::State& state) {
    GameArchive& g = Game();
    for (auto _ : state)
        for (int i = 0; i < g.db.RecordCount(); ++i) {
            TRecordData data;
            if (!g.db.ReadRecord(i, data)) state.SkipWithError("a record did not read");
            // DoNotOptimize on the buffer keeps the read from being dropped as unused.
            benchmark::DoNotOptimize(data.bytes.get());
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes));
}
BENCHMARK(BM_GameArchiveEveryRecord)->Unit(benchmark::kMillisecond);

// The floor for the same records: inflating (with the reader's inflater, or zlib's) and
// hashing bytes already in memory, no file or table work.
void InflateAndHashEveryRecord(benchmark::State& state, bool zlib) {
    GameArchive& g = Game();
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<std::vector<uint8_t>> out;
    // Output buffers are made once, outside the timed loop, so only inflating and hashing are
    // measured.
    for (size_t size : g.sizes) out.emplace_back(size);
    for (auto _ : state)
        for (size_t i = 0; i < g.packed.size(); ++i) {
            if (zlib) {
                // uncompress takes the destination capacity in n and overwrites it with the number
                // of bytes it wrote.
                uLongf n = uLongf(out[i].size());
                uncompress(out[i].data(), &n, g.packed[i].data(), uLong(g.packed[i].size()));
            } else {
                // With a null actual-size pointer, libdeflate requires the stream to fill out[i]
                // exactly, so any other size counts as a failed decompress.
                libdeflate_zlib_decompress(d, g.packed[i].data(), g.packed[i].size(), out[i].data(),
                                           out[i].size(), nullptr);
            }
            unsigned char digest[16];
            unsigned int len = 0;
            // MD5 runs over the full output buffer; the 16-byte digest is kept live so the hash is
            // not dropped.
            EVP_Digest(out[i].data(), out[i].size(), digest, &len, EVP_md5(), nullptr);
            benchmark::DoNotOptimize(digest);
        }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes));
}
void BM_GameArchiveInflateAndMd5Only(benchmark::State& state) { InflateAndHashEveryRecord(state, false); }
void BM_GameArchiveZlibInflateAndMd5Only(benchmark::State& state) { InflateAndHashEveryRecord(state, true); }
BENCHMARK(BM_GameArchiveInflateAndMd5Only)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameArchiveZlibInflateAndMd5Only)->Unit(benchmark::kMillisecond);

void BM_CanvasQuads(benchmark::State& state) {
    platform::headless::RecordingRenderer renderer;
    TGfxDevice device(renderer);
    TGfxCanvas canvas(&device);
    device.Initialize();
    TGfxImage image;
    image.TextureWidth = image.TextureHeight = 256;
    image.PatternWidth = image.PatternHeight = 64;
    image.Prepare();
    image.Textures = {1};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            canvas.DrawRotated(&image, i % 16, float(i % 800), float(i % 600), 0.1f * i, 1, 1,
                               false, false, 0xFFFFFFFF, 0x0504);
        canvas.Flush();
        renderer.batches.clear();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_CanvasQuads)->Unit(benchmark::kMicrosecond);

// Ten effects of the game running at once, advanced and drawn as in one frame.
void BM_TenParticleEffectsFrame(benchmark::State& state) {
    platform::headless::RecordingRenderer renderer;
    TGfxDevice device(renderer);
    TGfxCanvas canvas(&device);
    device.Initialize();
    TGfxImage image;
    image.TextureWidth = image.TextureHeight = 128;
    image.PatternWidth = image.PatternHeight = 32;
    image.Prepare();
    image.Textures = {1};
    TRandom random(3);
    TXParticleManager manager(&canvas, random);
    manager.SetImage(&image);
    const std::filesystem::path assets =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "particles";
    for (const char* name : {"electroexplode", "fireex", "molnia", "ugol", "shleif1"}) {
        TParticleScript s;
        std::string error;
        // A script whose text fails to load is skipped without a message. Loaded ones are
        // registered in serialized form under a .pss name.
        if (LoadParticleText((assets / (std::string(name) + ".txt")).string(), s, error))
            manager.AddScript(std::string(name) + ".pss", SerializeParticleScript(s));
    }
    const char* running[] = {"molnia.pss", "ugol.pss", "shleif1.pss"};
    // The ten spawns cycle through three scripts, at x = 100, 160, … 640.
    for (int i = 0; i < 10; ++i) manager.Spawn(running[i % 3], 100 + 60 * i, 300);
    // 200 steps of 0.01 s is two simulated seconds before timing starts.
    for (int i = 0; i < 200; ++i) manager.Update(0.01); // reach a steady state
    for (auto _ : state) {
        manager.Update(0.01);
        for (int i = 0; i < manager.Count(); ++i) manager.Items(i)->Draw(canvas, 0, 0);
        canvas.Flush();
        renderer.batches.clear();
    }
    // The particle total is taken after the timed loop and reported as a counter beside the time.
    int particles = 0;
    for (int i = 0; i < manager.Count(); ++i) particles += manager.Items(i)->ParticleCount();
    state.counters["particles"] = particles;
}
BENCHMARK(BM_TenParticleEffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
