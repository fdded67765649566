#include "sdl/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/Log.h"

namespace engine {

namespace {

struct File {
    std::FILE* handle = nullptr;
    ~File() {
        if (handle) std::fclose(handle);
    }
};

// The picture is cut into bands of rows, filtered ("sub": each byte less the one a pixel before, in place) and
// deflated at level 1 on several threads at once, as one zlib stream: each band starts where the one before
// ended (its last 32 KB as the dictionary) and ends on a byte boundary. The cut is fixed, so a picture's file is
// the same on every machine.
constexpr int kBandRows = 96;
constexpr unsigned kMaxThreads = 8;
constexpr size_t kWindow = 32768;
constexpr uint8_t kSubFilter = 1;

struct Band {
    int firstRow = 0, endRow = 0;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    size_t length = 0;  // of the stream's bytes the band holds
    bool failed = false;
};

void filterRows(uint8_t* rgb, size_t rowBytes, const Band& band) {
    for (int y = band.firstRow; y < band.endRow; ++y) {
        uint8_t* row = rgb + static_cast<size_t>(y) * rowBytes;
        for (size_t x = rowBytes - 1; x >= 3; --x) row[x] = static_cast<uint8_t>(row[x] - row[x - 3]);
    }
}

// The stream's bytes before row `y`, up to a window of them: the rows (filtered) each after its filter byte.
std::vector<uint8_t> streamBefore(const uint8_t* filtered, size_t rowBytes, int y) {
    std::vector<uint8_t> tail;
    int first = y;
    while (first > 0 && static_cast<size_t>(y - first) * (rowBytes + 1) < kWindow) --first;
    for (int row = first; row < y; ++row) {
        tail.push_back(kSubFilter);
        const uint8_t* bytes = filtered + static_cast<size_t>(row) * rowBytes;
        tail.insert(tail.end(), bytes, bytes + rowBytes);
    }
    if (tail.size() > kWindow) tail.erase(tail.begin(), tail.end() - static_cast<ptrdiff_t>(kWindow));
    return tail;
}

void deflateBand(const uint8_t* filtered, size_t rowBytes, Band& band, bool last) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.failed = true;
        return;
    }
    const std::vector<uint8_t> dictionary = streamBefore(filtered, rowBytes, band.firstRow);
    if (!dictionary.empty()) deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
    band.length = static_cast<size_t>(band.endRow - band.firstRow) * (rowBytes + 1);
    band.deflated.resize(band.length / 8 + 4096);  // screens deflate to a tenth or less; it grows as needed
    band.adler = 1;
    const uint8_t filter = kSubFilter;
    // Each row goes in as its filter byte, then its bytes; the last goes in with the band's end.
    for (int y = band.firstRow; y < band.endRow && !band.failed; ++y) {
        const uint8_t* row = filtered + static_cast<size_t>(y) * rowBytes;
        for (int part = 0; part < 2; ++part) {
            const bool end = part == 1 && y + 1 == band.endRow;
            const int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            z.next_in = const_cast<Bytef*>(part == 0 ? &filter : row);
            z.avail_in = static_cast<uInt>(part == 0 ? 1 : rowBytes);
            band.adler = adler32_z(band.adler, z.next_in, z.avail_in);
            for (;;) {
                z.next_out = band.deflated.data() + z.total_out;
                z.avail_out = static_cast<uInt>(band.deflated.size() - z.total_out);
                const int status = deflate(&z, flush);
                if (status == Z_STREAM_END || (status == Z_OK && flush != Z_FINISH && z.avail_out > 0)) break;
                if (status != Z_OK && status != Z_BUF_ERROR) {
                    band.failed = true;
                    break;
                }
                band.deflated.resize(band.deflated.size() * 2);
            }
        }
    }
    band.deflated.resize(z.total_out);
    deflateEnd(&z);
}

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool writeChunk(std::FILE* file, const char (&type)[5], const std::vector<uint8_t>& data) {
    std::vector<uint8_t> head;
    putBig32(head, static_cast<uint32_t>(data.size()));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32_z(0, head.data() + 4, 4);
    // An empty vector's data() may be null, and zlib answers a null buffer with the initial value, not the sum.
    if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
    std::vector<uint8_t> tail;
    putBig32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
           (data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size()) &&
           std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

// Writes `rgb` (filtered in place on the way) into `handle`, which it closes.
bool encodeInto(std::FILE* handle, std::vector<uint8_t>& rgb, int width, int height, std::string& error) {
    File file;
    file.handle = handle;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() < rowBytes * static_cast<size_t>(height)) {
        error = "an empty or short picture";
        return false;
    }
    std::vector<Band> bands(static_cast<size_t>((height + kBandRows - 1) / kBandRows));
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].firstRow = static_cast<int>(i) * kBandRows;
        bands[i].endRow = std::min(height, bands[i].firstRow + kBandRows);
    }
    // Every band is filtered before any is deflated: a band's dictionary is the end of the band before.
    std::atomic<size_t> next{0};
    auto work = [&](bool deflating) {
        for (size_t i; (i = next.fetch_add(1)) < bands.size();) {
            if (deflating) {
                deflateBand(rgb.data(), rowBytes, bands[i], i + 1 == bands.size());
            } else {
                filterRows(rgb.data(), rowBytes, bands[i]);
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    for (bool deflating : {false, true}) {
        next = 0;
        std::vector<std::thread> helpers;
        for (unsigned t = 1; t < threads && t < bands.size(); ++t) helpers.emplace_back(work, deflating);
        work(deflating);
        for (std::thread& helper : helpers) helper.join();
    }
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, adaptive filters, no interlace
    std::vector<uint8_t> data = {0x78, 0x01};  // zlib: deflate, 32 KB window, fastest
    uLong adler = 1;
    for (Band& band : bands) {
        if (band.failed) {
            error = "cannot compress the picture";
            return false;
        }
        data.insert(data.end(), band.deflated.begin(), band.deflated.end());
        std::vector<uint8_t>().swap(band.deflated);
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    putBig32(data, static_cast<uint32_t>(adler));
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const bool written = std::fwrite(kSignature, 1, sizeof kSignature, file.handle) == sizeof kSignature &&
                         writeChunk(file.handle, "IHDR", header) && writeChunk(file.handle, "IDAT", data) &&
                         writeChunk(file.handle, "IEND", {});
    if (!written || std::fflush(file.handle) != 0 || std::ferror(file.handle)) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> copy(rgb, rgb + static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 3);
    return encodeInto(file, copy, width, height, error);
}

PngWriterThread::~PngWriterThread() {
    finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PngWriterThread::logFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failures.swap(failures_);
    }
    for (const std::string& failure : failures) log("renderer", "%s", failure.c_str());
}

bool PngWriterThread::write(const std::string& path, std::vector<uint8_t> rgb, int width, int height) {
    logFailures();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("renderer", "cannot write %s: cannot open the file", path.c_str());
        ++failed_;
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
        jobs_.push_back(Job{path, file, std::move(rgb), width, height});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return true;
}

void PngWriterThread::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    logFailures();
}

void PngWriterThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        room_.notify_all();
        busy_ = true;
        lock.unlock();
        std::string error;
        const bool written = encodeInto(job.file, job.rgb, job.width, job.height, error);
        lock.lock();
        if (!written) {
            failures_.push_back("cannot write " + job.path + ": " + error);
            ++failed_;
        }
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
