// The shop's icons are pictures of the game's own models: drawn from the side the view asks for,
// fitted to the square, different for every subject, and kept on disk so that a later start reads
// them back instead of drawing them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>

#include "content/BoardModels.h"
#include "content/Thumbnails.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ThumbnailRenderer.h"
#include "runner/Playermuving.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

constexpr Vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Which of the three plates' colours is strongest in the picture's rows [top, bottom).
char Dominant(const Texture& t, int top, int bottom) {
  // Sums run over the covered pixels alone, so the clear surround has no weight. A tie goes to
  // green first, then to red over blue.
  double r = 0, g = 0, b = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < t.width; ++x) {
      // Four bytes a pixel, rows stored one after another from the top; in a 64 wide picture,
      // pixel (2, 1) starts at byte (64 + 2) * 4 = 264.
      const uint8_t* p = &t.pixels[(size_t(y) * t.width + x) * 4];
      if (p[3] == 0) continue;
      r += p[0], g += p[1], b += p[2];
    }
  // '-' stands for a band with nothing drawn in it; covered pixels that are pure black would give
  // the same answer.
  if (r == 0 && g == 0 && b == 0) return '-';
  return g >= r && g >= b ? 'g' : r >= b ? 'r' : 'b';
}

class ThumbnailRendererTest : public EngineFixture {
 protected:
  // A green plate at the front (+z), a red one at the back and a blue lid on top.
  GameObject& PlatedBox() {
    MeshBuilder b;
    b.Box({0, 0, 0.5f}, {1, 1, 0.02f}, kGreen);
    b.Box({0, 0, -0.5f}, {1, 1, 0.02f}, kRed);
    b.Box({0, 0.5f, 0}, {1, 0.02f, 1}, kBlue);
    GameObject& o = GameObject::Create("plated");
    o.AddComponent<MeshRenderer>(Mesh::Add(b.Build()), Material{});
    return o;
  }
};

TEST_F(ThumbnailRendererTest, TheViewDecidesWhichSideShows) {
  GameObject& box = PlatedBox();
  // The view's numbers are the side in pixels, the turn around the model, the height looked down
  // from (both in degrees) and the margin as a share of the side.
  const Texture front = ThumbnailRenderer::Render(box, {64, 0, 0, 0.05f});
  const Texture back = ThumbnailRenderer::Render(box, {64, 180, 0, 0.05f});
  const Texture above = ThumbnailRenderer::Render(box, {64, 0, 60, 0.05f});
  EXPECT_EQ(Dominant(front, 0, 64), 'g');
  EXPECT_EQ(Dominant(back, 0, 64), 'r');
  // From 60 degrees up the lid shows about sin 60 = 0.87 of its depth and the front cos 60 = 0.5
  // of its height, so their border lies below the middle. Rows 24 to 43 are left unchecked to keep
  // clear of it.
  EXPECT_EQ(Dominant(above, 0, 24), 'b') << "seen from above, the lid is at the top of the picture";
  EXPECT_EQ(Dominant(above, 44, 64), 'g') << "and the front below it";
}

TEST_F(ThumbnailRendererTest, TheModelFillsTheSquareAndTheRestIsClear) {
  GameObject& box = PlatedBox();
  box.transform().setLocalScale(Vec3(40));  // the size of the model does not matter
  const Texture t = ThumbnailRenderer::Render(box, {64, 0, 0, 0.1f});
  ASSERT_EQ(t.width, 64);
  // The 64 here is the row length, which holds only because the width was asserted just before.
  auto alpha = [&](int x, int y) { return t.pixels[(size_t(y) * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(32, 32), 255);
  EXPECT_EQ(alpha(1, 1), 0);
  EXPECT_EQ(alpha(62, 62), 0);
  // A margin of 0.1 is 6.4 of the 64 pixels: column 9 lies just inside the model and column 4 just
  // outside.
  EXPECT_EQ(alpha(9, 32), 255) << "the model reaches the margin";
  EXPECT_EQ(alpha(4, 32), 0) << "and stops at it";
}

TEST_F(ThumbnailRendererTest, HiddenPartsAreLeftOutButAHiddenRootIsPictured) {
  GameObject& root = GameObject::Create("root");
  GameObject& part = PlatedBox();
  part.transform().SetParent(&root.transform(), false);
  // This leaves the part's own flag on while its parent is off, so the picture must go by the
  // flags below the root and not by whether the part is active in the scene.
  root.SetActive(false);
  const Texture shown = ThumbnailRenderer::Render(root, {32, 0, 0, 0.05f});
  part.SetActive(false);
  const Texture hidden = ThumbnailRenderer::Render(root, {32, 0, 0, 0.05f});
  EXPECT_EQ(Dominant(shown, 0, 32), 'g');
  EXPECT_EQ(Dominant(hidden, 0, 32), '-');
}

// Gives each test an empty cache directory and no pictures in memory. Thumbnails keeps its state
// in statics, so both ends of a test have to reset it.
class ThumbnailsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("rr-thumbs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    content::Thumbnails::Forget();
    content::Thumbnails::SetCacheDir(dir_.string());
  }
  void TearDown() override {
    content::Thumbnails::Forget();
    content::Thumbnails::SetCacheDir("");
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  static const Texture& Picture(int id) {
    const Texture* t = TextureRegistry::Get(id);
    EXPECT_NE(t, nullptr);
    static const Texture none;
    // EXPECT_NE reports a missing texture but does not stop the test, so there must be something
    // to return; it is static because the caller gets a reference.
    return t ? *t : none;
  }
  std::filesystem::path dir_;
};

TEST_F(ThumbnailsTest, EveryShopSubjectHasAPictureOfItsOwn) {
  std::vector<std::string> keys = {"jetpack", "sneakers", "magnet", "doublecoins", "hoverboard", "mysterybox",
                                   "headstart", "key"};
  for (const char* board : content::kBoardNames) keys.push_back(board);
  for (const char* character : {"princess2", "nvgau", "nvgirl", "nvchinh"}) keys.push_back(character);
  // Holds whole pictures, so two subjects clash only if every byte is equal.
  std::set<std::vector<uint8_t>> seen;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const int id = content::Thumbnails::Of(key);
    ASSERT_GE(id, 0);
    const Texture& t = Picture(id);
    size_t covered = 0;
    // Starts at 3 to step through the alpha bytes; a pixel counts once it is more than half
    // opaque.
    for (size_t i = 3; i < t.pixels.size(); i += 4) covered += t.pixels[i] > 128;
    const double share = double(covered) / (t.width * t.height);
    EXPECT_GT(share, 0.08) << "hardly anything drawn";
    EXPECT_LT(share, 0.95) << "no outline left";
    EXPECT_TRUE(seen.insert(t.pixels).second) << "the same picture as another subject";
  }
  EXPECT_EQ(content::Thumbnails::Of("no-such-thing"), -1);
}

// A board is painted: most of what shows of it is colour, not grey.
TEST_F(ThumbnailsTest, EveryBoardIsPaintedInColours) {
  for (const char* board : content::kBoardNames) {
    SCOPED_TRACE(board);
    const Texture& t = Picture(content::Thumbnails::Of(board));
    size_t drawn = 0, coloured = 0;
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
      // Half-clear pixels at the outline are left out, so only the solid surface is judged.
      if (t.pixels[i + 3] < 250) continue;
      ++drawn;
      const int r = t.pixels[i], g = t.pixels[i + 1], b = t.pixels[i + 2];
      const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
      // With hi = 200, lo = 120 gives 160 < 200 and is grey, while lo = 100 gives 200 and counts
      // as coloured. Black is drawn but never coloured.
      if (hi == 0 || (hi - lo) * 2 < hi) continue;  // saturation under a half
      ++coloured;
    }
    ASSERT_GT(drawn, 0u);
    EXPECT_GT(double(coloured) / drawn, 0.6) << "mostly grey";
  }
}

TEST_F(ThumbnailsTest, ALaterStartReadsThePicturesKeptAndRedrawsADamagedOne) {
  // A copy, not a reference, so that it can still be compared after Forget.
  const std::vector<uint8_t> first = Picture(content::Thumbnails::Of("nvgau")).pixels;
  // The count runs on across Forget, so the checks below compare against this value and not
  // against zero.
  const int drawn = content::Thumbnails::drawn();
  EXPECT_EQ(content::Thumbnails::Of("nvgau"), content::Thumbnails::Of("nvgau")) << "made once a run";

  content::Thumbnails::Forget();  // as a new start
  // Equal bytes mean that the kept file loses nothing of the picture.
  EXPECT_EQ(Picture(content::Thumbnails::Of("nvgau")).pixels, first);
  EXPECT_EQ(content::Thumbnails::drawn(), drawn) << "drawn again although it was kept";


  // Each stream is a temporary that closes at the end of its statement, so the damage is on disk
  // before the next Of reads it.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "cut short";
  content::Thumbnails::Forget();
  // The same bytes again, this time from a fresh drawing: drawing one subject twice must give one
  // result.
  EXPECT_EQ(Picture(content::Thumbnails::Of("nvgau")).pixels, first);
  EXPECT_EQ(content::Thumbnails::drawn(), drawn + 1) << "a damaged picture must be drawn again";
}

// A key that begins with another's name ("mysterybox", "mysterybox-lid") keeps its own picture.
TEST_F(ThumbnailsTest, EachKeyKeepsItsOwnPicture) {
  // The shortest key comes last, when the files of the two longer ones are already there to be
  // lost if old files were matched by the beginning of their name.
  for (const char* key : {"mysterybox-lid", "mysterybox-body", "mysterybox"}) content::Thumbnails::Of(key);
  content::Thumbnails::Forget();
  const int before = content::Thumbnails::drawn();
  for (const char* key : {"mysterybox-body", "mysterybox", "mysterybox-lid"}) content::Thumbnails::Of(key);
  EXPECT_EQ(content::Thumbnails::drawn(), before) << "one key's picture threw away another's";
}

}  // namespace
}  // namespace rr::test
