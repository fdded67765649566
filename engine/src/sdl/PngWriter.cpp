#include "sdl/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

#include "engine/Log.h"

namespace engine {

namespace {

struct File {
    std::FILE* handle = nullptr;
    ~File() {
        if (handle) std::fclose(handle);
    }
};

void onPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Writes into `handle`, which it closes.
bool encodeInto(std::FILE* handle, const uint8_t* rgb, int width, int height, std::string& error) {
    File file;
    file.handle = handle;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.handle);
    // Level 1 with the "sub" filter: several times faster than the defaults, files about a third larger.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.handle) != 0 || std::ferror(file.handle)) {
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
    return encodeInto(file, rgb, width, height, error);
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
        const bool written = encodeInto(job.file, job.rgb.data(), job.width, job.height, error);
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
