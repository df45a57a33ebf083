/*
 * Writes a run record as compact bytes and reads it back. Encode and Decode walk the same fields
 * in the same order through Writer and Reader, so a change to one side needs its match on the
 * other. The events come last, stored as differences from earlier ones, and a CRC-32 of everything
 * before it closes the record. Decode fills a local record and hands it over only when the whole
 * input has been accepted.
 */
#include "platform/replay/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Crc32.h"

namespace rr {
namespace {

constexpr std::string_view kMagic = "RRUN";
// Far more than any run needs, and small enough that a hostile length cannot make us allocate much.
constexpr uint64_t kMaxEvents = 1u << 20;
// Bounds the settings as well as the saved values.
constexpr uint64_t kMaxStoreEntries = 256;
constexpr uint64_t kMaxText = 4096;
constexpr uint8_t kFloatCoordinates = 0x80;  // in the kind byte: the position is two raw floats

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// A whole pixel position (what a mouse and the gestures give) is written as a small delta.
bool whole(float v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < (1 << 24); }

class Writer {
 public:
  void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits go into each byte, lowest first, and a set top bit says that more follow: 300
  // becomes 0xAC 0x02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  void signedVarint(int64_t v) { varint(zigzag(v)); }
  void text(std::string_view s) {
    varint(s.size());
    out_.append(s);
  }
  // Shifting fixes the order as lowest byte first, whatever the machine's own byte order.
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float f) {
    uint32_t bits;
    // Copies the bit pattern, so a fractional position comes back exactly as it was recorded.
    std::memcpy(&bits, &f, sizeof bits);
    u32(bits);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote. A read returns false when the bytes run out, and pos_ never passes the
// end of the input, so the subtraction in text() cannot wrap.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool byte(uint8_t& b) {
    if (pos_ >= in_.size()) return false;
    b = static_cast<uint8_t>(in_[pos_++]);
    return true;
  }
  bool varint(uint64_t& v) {
    v = 0;
    // Ten bytes are enough for 64 bits; if the tenth still says that more follow, the number is
    // refused.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b;
      if (!byte(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool signedVarint(int64_t& v) {
    uint64_t u;
    if (!varint(u)) return false;
    v = unzigzag(u);
    return true;
  }
  bool text(std::string& s) {
    uint64_t n;
    // The length is compared with what remains rather than added to pos_, because a huge length
    // could wrap the sum.
    if (!varint(n) || n > kMaxText || n > in_.size() - pos_) return false;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool u32(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!byte(b)) return false;
      v |= static_cast<uint32_t>(b) << (8 * i);
    }
    return true;
  }
  bool f32(float& f) {
    uint32_t bits;
    if (!u32(bits)) return false;
    std::memcpy(&f, &bits, sizeof f);
    return true;
  }
  bool done() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

// Events with a pointer position: the pointer's own, and the wheel's.
bool isPointer(RunEvent::Kind k) {
  return k == RunEvent::Kind::PointerPress || k == RunEvent::Kind::PointerMove ||
         k == RunEvent::Kind::PointerRelease || k == RunEvent::Kind::Wheel;
}

}  // namespace

std::string RunRecord::Encode(size_t eventCount) const {
  // A count above the number of events is cut down to it, and the same count is written ahead of
  // the events so that Decode knows how many to read.
  const size_t count = std::min(eventCount, events.size());
  Writer w;
  w.bytes().append(kMagic);
  w.byte(kFormatVersion);
  w.text(gameVersion);
  w.varint(seed);
  w.varint(static_cast<uint64_t>(screenWidth));
  w.varint(static_cast<uint64_t>(screenHeight));
  w.varint((advertsCloseThemselves ? 1u : 0u) | (botPlayed ? 2u : 0u));
  w.varint(settings.size());
  for (const auto& [key, value] : settings) {
    w.text(key);
    w.text(value);
  }
  w.signedVarint(day);
  w.varint(store.size());
  for (const StoreEntry& e : store) {
    w.text(e.key);
    // The byte before the value gives its type: 0 for an integer, 1 for a text.
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) {
      w.byte(0);
      w.signedVarint(*i);
    } else {
      w.byte(1);
      w.text(std::get<std::string>(e.value));
    }
  }
  w.varint(endFrame);
  w.varint(runEndFrame);
  w.signedVarint(runScore);
  w.varint(count);
  uint64_t frame = 0;
  int64_t lastX = 0, lastY = 0;
  for (size_t i = 0; i < count; ++i) {
    const RunEvent& e = events[i];
    // Events must be in frame order, since the unsigned difference would wrap otherwise. Frames
    // 10, 10, 25 are written as 10, 0, 15.
    w.varint(e.frame - frame);
    frame = e.frame;
    // The low four bits hold the kind and the next three the phase, leaving the top bit for
    // kFloatCoordinates. A ButtonPress (3) in the InputPhase (1) gives 0x13.
    uint8_t kind = static_cast<uint8_t>(e.kind) | static_cast<uint8_t>(static_cast<uint8_t>(e.phase) << 4);
    if (isPointer(e.kind)) {
      // Both coordinates must be whole to be written as deltas: (100, 200) followed by (103, 198)
      // is stored as 100, 200 and then 3, -2.
      const bool exact = whole(e.x) && whole(e.y);
      if (!exact) kind |= kFloatCoordinates;
      w.byte(kind);
      if (exact) {
        const auto x = static_cast<int64_t>(e.x), y = static_cast<int64_t>(e.y);
        w.signedVarint(x - lastX);
        w.signedVarint(y - lastY);
        lastX = x;
        lastY = y;
      } else {
        // lastX and lastY stay put here, so the next whole position is measured from the last
        // whole one. Decode keeps the same rule.
        w.f32(e.x);
        w.f32(e.y);
      }
      if (e.kind == RunEvent::Kind::Wheel) w.f32(e.notches);
      continue;
    }
    w.byte(kind);
    if (e.kind == RunEvent::Kind::ButtonPress) w.text(e.name);
    if (e.kind == RunEvent::Kind::ScreenSize) {
      w.varint(static_cast<uint64_t>(e.x));
      w.varint(static_cast<uint64_t>(e.y));
    }
  }
  // The sum is computed before its own four bytes are appended, and it covers the magic too.
  w.u32(Crc32(w.bytes()));
  // bytes() returns a reference, so without the move the whole record would be copied.
  return std::move(w.bytes());
}

bool RunRecord::Decode(std::string_view bytes, RunRecord& out, std::string& why) {
  const auto fail = [&](std::string reason) {
    why = std::move(reason);
    return false;
  };
  // The 5 is the format byte plus the four checksum bytes. With that length assured, the first
  // reads of the checksum and the format cannot run short, and their results go unchecked.
  if (bytes.size() < kMagic.size() + 5 || bytes.substr(0, kMagic.size()) != kMagic)
    return fail("not a Rail Rush run record");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  uint32_t sum = 0;
  tail.u32(sum);
  Reader r(body.substr(kMagic.size()));
  uint8_t format = 0;
  r.byte(format);
  // Checked ahead of the checksum so that a record of another format is reported as such and not
  // as damaged.
  if (format != kFormatVersion)
    return fail("a run record of format " + std::to_string(format) + "; this game reads format " +
                std::to_string(kFormatVersion));
  if (sum != Crc32(body)) return fail("the run record is damaged (its checksum does not match)");

  RunRecord rec;
  rec.store.clear();
  uint64_t w = 0, h = 0, flags = 0, count = 0;
  if (!r.text(rec.gameVersion)) return fail("the run record is truncated");
  if (rec.gameVersion != kGameVersion)
    return fail("a run record of game version \"" + rec.gameVersion + "\"; this game is \"" +
                std::string(kGameVersion) + "\" and would not replay it the same");
  if (!r.varint(rec.seed) || !r.varint(w) || !r.varint(h) || !r.varint(flags) || !r.varint(count))
    return fail("the run record's header is truncated");
  if (count > kMaxStoreEntries) return fail("the run record holds too many settings");
  for (uint64_t i = 0; i < count; ++i) {
    std::pair<std::string, std::string> setting;
    if (!r.text(setting.first) || !r.text(setting.second)) return fail("the run record's settings are truncated");
    rec.settings.push_back(std::move(setting));
  }
  // `count` is reused: it held the number of settings and now takes the number of saved values,
  // later the number of events.
  if (!r.signedVarint(rec.day) || !r.varint(count)) return fail("the run record's header is truncated");
  // The range is checked while the numbers are still 64 bits wide, before they are narrowed to
  // int.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return fail("the run record's screen size is not a screen");
  rec.screenWidth = static_cast<int>(w);
  rec.screenHeight = static_cast<int>(h);
  rec.advertsCloseThemselves = flags & 1;
  rec.botPlayed = flags & 2;
  if (count > kMaxStoreEntries) return fail("the run record holds too many saved values");
  for (uint64_t i = 0; i < count; ++i) {
    StoreEntry e;
    uint8_t type = 0;
    if (!r.text(e.key) || !r.byte(type)) return fail("the run record's saved values are truncated");
    if (type == 0) {
      int64_t v;
      // Read as 64 bits first, so a value too large for int32_t is refused instead of being cut
      // down to another number.
      if (!r.signedVarint(v) || v < INT32_MIN || v > INT32_MAX) return fail("the run record's saved values are damaged");
      e.value = static_cast<int32_t>(v);
    } else if (type == 1) {
      std::string s;
      if (!r.text(s)) return fail("the run record's saved values are truncated");
      e.value = std::move(s);
    } else {
      return fail("the run record's saved values are damaged");
    }
    rec.store.push_back(std::move(e));
  }
  int64_t score = 0;
  if (!r.varint(rec.endFrame) || !r.varint(rec.runEndFrame) || !r.signedVarint(score) || !r.varint(count))
    return fail("the run record is truncated");
  if (score < INT32_MIN || score > INT32_MAX) return fail("the run record's score is out of range");
  rec.runScore = static_cast<int32_t>(score);
  if (rec.runEndFrame > rec.endFrame) return fail("the run record's run ends after the record");
  if (count > kMaxEvents) return fail("the run record holds too many inputs");
  uint64_t frame = 0;
  int64_t lastX = 0, lastY = 0;
  rec.events.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    RunEvent e;
    uint64_t delta = 0;
    uint8_t kind = 0;
    if (!r.varint(delta) || !r.byte(kind)) return fail("the run record's inputs are truncated");
    frame += delta;
    if (frame > rec.endFrame) return fail("the run record has inputs after its end");
    e.frame = frame;
    const uint8_t k = kind & 0x0F, phase = (kind >> 4) & 0x07;
    // Wheel is the last kind, so a kind added after it must move this bound. The phase has two
    // values, 0 and 1.
    if (k > static_cast<uint8_t>(RunEvent::Kind::Wheel) || phase > 1)
      return fail("the run record holds an input of unknown kind " + std::to_string(kind));
    e.kind = static_cast<RunEvent::Kind>(k);
    e.phase = static_cast<RunEvent::Phase>(phase);
    // Pause and resume events carry nothing more, so for them this stays true.
    bool ok = true;
    if (isPointer(e.kind)) {
      if (kind & kFloatCoordinates) {
        // Raw floats can spell NaN or infinity, which no pointer position can be.
        ok = r.f32(e.x) && r.f32(e.y) && std::isfinite(e.x) && std::isfinite(e.y);
      } else {
        int64_t dx = 0, dy = 0;
        ok = r.signedVarint(dx) && r.signedVarint(dy);
        lastX += dx;
        lastY += dy;
        e.x = static_cast<float>(lastX);
        e.y = static_cast<float>(lastY);
      }
      if (ok && e.kind == RunEvent::Kind::Wheel) ok = r.f32(e.notches) && std::isfinite(e.notches) && e.notches != 0;
    } else if (e.kind == RunEvent::Kind::ButtonPress) {
      ok = r.text(e.name) && !e.name.empty();
    } else if (e.kind == RunEvent::Kind::ScreenSize) {
      uint64_t sw = 0, sh = 0;
      ok = r.varint(sw) && r.varint(sh) && sw > 0 && sh > 0 && sw <= 16384 && sh <= 16384;
      e.x = static_cast<float>(sw);
      e.y = static_cast<float>(sh);
    }
    if (!ok) return fail("the run record's inputs are damaged");
    rec.events.push_back(std::move(e));
  }
  // Leftover bytes mean that the counts and the content disagree, even when the checksum matches.
  if (!r.done()) return fail("the run record has bytes after its end");
  out = std::move(rec);
  return true;
}

}  // namespace rr
