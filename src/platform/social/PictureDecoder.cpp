#include "platform/social/PictureDecoder.h"

#ifdef __EMSCRIPTEN__
#include <climits>
// Private copy of the decoder: its functions stay in this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop
#else
#include <spng.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

namespace rr {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Text chunks and the like are skipped; none of them is worth more than this to a picture.
#ifndef __EMSCRIPTEN__
constexpr size_t kMaxChunkBytes = 1u << 20;
#endif

// Averages each f×f block of `in` into one pixel (the blocks at the right and bottom edges may be
// smaller).
Texture shrink(const Texture& in, int f) {
  Texture out;
  out.width = (in.width + f - 1) / f;
  out.height = (in.height + f - 1) / f;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t sum[4] = {};
      uint32_t n = 0;
      for (int sy = y * f; sy < std::min(in.height, (y + 1) * f); ++sy)
        for (int sx = x * f; sx < std::min(in.width, (x + 1) * f); ++sx, ++n)
          for (int c = 0; c < 4; ++c) sum[c] += in.pixels[(static_cast<size_t>(sy) * in.width + sx) * 4 + c];
      for (int c = 0; c < 4; ++c)
        out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>(sum[c] / n);
    }
  return out;
}

struct Finished {
  uint64_t life;
  std::optional<Texture> picture;
  std::string why;
  PictureDecoder::Done done;
};

// One thread decodes the pictures in the order they came, while the main thread plays on; the next
// frame's start collects them, waiting for what is left if the thread has not finished, so that a
// picture always arrives on the frame after its bytes did, however busy the machine (the game plays
// the same for one seed and one input, and tests count frames).
class Decoding {
 public:
  ~Decoding() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
  }

  void Add(std::string bytes, PictureDecoder::Done done) {
    installIfNeeded();
    ++waiting_;
    if (!kThreads) {
      std::string why;
      std::optional<Texture> picture = PictureDecoder::Decode(bytes, why);
      finished_.push_back({life_, std::move(picture), std::move(why), std::move(done)});
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({life_, std::move(bytes), std::move(done)});
      if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
  }

  size_t waiting() const { return installed_.expired() ? 0 : waiting_; }

 private:
  struct Job {
    uint64_t life;
    std::string bytes;
    PictureDecoder::Done done;
  };

  // Delivery runs as a frame-start system of the engine's current life; Engine::Shutdown drops it,
  // and the results of an earlier life are dropped with it.
  void installIfNeeded() {
    if (!installed_.expired()) return;
    ++life_;
    waiting_ = 0;
    auto token = std::make_shared<int>(0);
    installed_ = token;
    Engine::AddFrameStartSystem([this, token] { deliver(); });
  }

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      Finished f{job.life, std::nullopt, {}, std::move(job.done)};
      f.picture = PictureDecoder::Decode(job.bytes, f.why);
      lock.lock();
      finished_.push_back(std::move(f));
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  void deliver() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
      if (finished_.empty()) return;
      delivering_.swap(finished_);
    }
    for (Finished& f : delivering_) {
      if (f.life != life_) continue;
      if (waiting_ > 0) --waiting_;
      if (f.done) f.done(std::move(f.picture), f.why);
    }
    delivering_.clear();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool busy_ = false;  // the thread is decoding a job it took
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  std::vector<Finished> delivering_;
  std::thread worker_;
  bool stop_ = false;
  uint64_t life_ = 0;
  size_t waiting_ = 0;
  std::weak_ptr<int> installed_;
};

Decoding& queue() {
  static Decoding d;
  return d;
}

}  // namespace

namespace {

uint32_t be32(std::string_view bytes, size_t at) {
  return uint32_t{static_cast<unsigned char>(bytes[at])} << 24 | uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8 | uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

#ifdef __EMSCRIPTEN__
// The web build's decoder, PNG only. The header's size has been checked before any pixel is made.
std::optional<Texture> decodePng(std::string_view bytes, std::string& why) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "picture too large";
    return std::nullopt;
  }
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
  if (!pixels) {
    why = std::string("damaged picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  Texture t;
  t.width = w;
  t.height = h;
  t.channels = 4;
  t.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return t;
}
#else
// libspng, with the size limits set before anything is decoded and chunks beyond kMaxChunkBytes
// refused.
std::optional<Texture> decodePng(std::string_view bytes, std::string& why) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) {
    why = "no memory for the picture";
    return std::nullopt;
  }
  spng_set_image_limits(ctx.get(), PictureDecoder::kMaxSide, PictureDecoder::kMaxSide);
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  int rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc == 0) {
    size_t size = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    Texture t;
    t.width = static_cast<int>(ihdr.width);
    t.height = static_cast<int>(ihdr.height);
    t.channels = 4;
    if (rc == 0 && size != static_cast<size_t>(t.width) * t.height * 4) rc = SPNG_EOVERFLOW;
    if (rc == 0) {
      t.pixels.resize(size);
      rc = spng_decode_image(ctx.get(), t.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc == 0) return t;
  }
  why = std::string("damaged picture: ") + spng_strerror(rc);
  return std::nullopt;
}
#endif

}  // namespace

std::optional<Texture> PictureDecoder::Decode(std::string_view bytes, std::string& why) {
  if (bytes.empty()) {
    why = "empty picture";
    return std::nullopt;
  }
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the header chunk with the size: a picture too large is refused here, from
  // its header, before a decoder makes any pixel.
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin(),
                                       [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }) ||
      bytes.substr(12, 4) != "IHDR") {
    why = "not a picture";
    return std::nullopt;
  }
  const uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
  if (w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide)) {
    why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
    return std::nullopt;
  }
  std::optional<Texture> t = decodePng(bytes, why);
  if (!t) return t;
  const int side = std::max(t->width, t->height);
  if (side > kKeptSide) return shrink(*t, (side + kKeptSide - 1) / kKeptSide);
  return t;
}

void PictureDecoder::DecodeLater(std::string bytes, Done done) { queue().Add(std::move(bytes), std::move(done)); }

size_t PictureDecoder::decoding() { return queue().waiting(); }

}  // namespace rr
