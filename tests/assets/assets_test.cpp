// Checks the generated pictures, sounds and music in the data folder: each
// fixed file exists, decodes, and has the size and shape the game draws or
// plays it with.
#include <gtest/gtest.h>
#include <SFML/Audio.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "menus/title_pictures.h"
#include "shell/halved_picture.h"

namespace {

std::string DataPath(const std::string& relative) {
    return std::string(GLORBLE_DATA_DIR) + "/" + relative;
}

// Sound buffers need an OpenAL device; the null driver is enough to decode.
const bool kNullAudio = [] {
    // The final 0 keeps a driver already chosen in the environment. This runs while the globals
    // are initialised, so the variable is set before a test body creates its first sound buffer.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

// A picture's path below the data folder and the exact size, in pixels, that it must decode to.
struct PictureCase {
    const char* path;
    unsigned width;
    unsigned height;
};

// GoogleTest finds this overload through the argument's type and shows a failing case by its path;
// without it the struct would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.path;
}

class FixedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(FixedPicture, DecodesAtTheSizeTheGameDrawsIt) {
    const PictureCase& c = GetParam();
    sf::Image image;
    // Asserted rather than expected: the size of an image that failed to load would say nothing
    // about the file.
    ASSERT_TRUE(image.loadFromFile(DataPath(c.path))) << c.path;
    EXPECT_EQ(image.getSize().x, c.width) << c.path;
    EXPECT_EQ(image.getSize().y, c.height) << c.path;
}

// The sizes are matched exactly, so a picture redrawn at another size needs its row here changed
// too.
const PictureCase kPictures[] = {
    {"Common/eyes.png", 96, 130},
    {"Common/eyes-sad.png", 96, 130},
    {"Common/pupils.png", 64, 110},
    {"Common/pop.png", 640, 128},
    {"Common/friend-bubble.png", 320, 84},
    {"Common/friend-bubble-1.png", 320, 84},
    {"Common/friend-bubble-2.png", 320, 84},
    {"Common/friend-bubble-3.png", 320, 84},
    {"Common/friend-bubble-4.png", 320, 84},
    {"Common/friend-bubble-5.png", 320, 84},
    {"Common/endgame.png", 1000, 640},
    {"menu/menu-menu.png", 860, 560},
    {"menu/menu-bg.png", 1280, 830},
    {"menu/menu-logo.png", 1600, 1340},
    {"menu/menu-cursor.png", 400, 200},
    {"menu/levels.png", 1000, 2450},
};
INSTANTIATE_TEST_SUITE_P(Assets, FixedPicture, testing::ValuesIn(kPictures));

unsigned Alpha(const sf::Image& image, unsigned x, unsigned y) {
    return image.getPixel(x, y).a;
}

// Counts pixels with any coverage in a rectangle.
unsigned InkIn(const sf::Image& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    // The right and bottom bounds are excluded. getPixel makes no range check, so callers must
    // keep the rectangle within the picture.
    unsigned ink = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x)
            if (Alpha(image, x, y) > 0)
                ++ink;
    return ink;
}

TEST(MenuPictures, FrameDrawnOverEverythingLeavesTheMiddleClear) {
    sf::Image bg;
    ASSERT_TRUE(bg.loadFromFile(DataPath("menu/menu-bg.png")));
    const sf::Vector2u size = bg.getSize();
    // Drawn at scale 2 centred on the view, it must cover the 2560x1653 view.
    EXPECT_GE(size.x * 2, 2560u);
    // At 1280x830 the doubled frame is 2560x1660: the width fits exactly and the height has 7 to
    // spare.
    EXPECT_GE(size.y * 2, 1653u);
    // The middle third, where the pages and the panel are, is see-through.
    EXPECT_EQ(InkIn(bg, size.x / 3, size.y / 3, 2 * size.x / 3, 2 * size.y / 3), 0u);
}

TEST(MenuPictures, EveryPageNamesItsFiveLevelsAtTheCursorRows) {
    sf::Image strip;
    ASSERT_TRUE(strip.loadFromFile(DataPath("menu/levels.png")));
    for (unsigned page = 0; page < 5; ++page) {
        // Pages are stacked 490 pixels apart in one strip: five of them make the 2450 rows of
        // levels.png, and the last begins at 1960.
        const unsigned top = page * 490;
        EXPECT_GT(InkIn(strip, 0, top, 1000, top + 170), 0u)
            << "chapter title of page " << page + 1;
        for (unsigned row = 0; row < 5; ++row) {
            // The name sits on the row: ink within 40 px above the cursor's y.
            const unsigned y = top + 205 + 70 * row;
            // On the last page the lowest row has y = 1960 + 205 + 280 = 2445, so its band covers
            // rows 2405 to 2434, still inside the strip. This proves that something is drawn
            // there, not that it is the right name.
            EXPECT_GT(InkIn(strip, 100, y - 40, 500, y - 10), 0u)
                << "page " << page + 1 << " row " << row + 1;
        }
    }
}

TEST(MenuPictures, PanelFitsTheWindowAtBothOfItsScales) {
    sf::Image panel;
    ASSERT_TRUE(panel.loadFromFile(DataPath("menu/menu-menu.png")));
    // In a level at 0.75 in window pixels; on the title screen at 1.8 in the
    // 2560x1653 view.
    EXPECT_LE(panel.getSize().x * 0.75, 960.0);
    // With the panel at 860x560, the smaller scale gives 645x420.
    EXPECT_LE(panel.getSize().y * 0.75, 620.0);
    // The larger scale gives 1548x1008, again within both limits.
    EXPECT_LE(panel.getSize().x * 1.8, 2560.0);
    EXPECT_LE(panel.getSize().y * 1.8, 1653.0);
}

// A small window's start reads these copies instead of halving the pictures.
TEST(MenuPictures, EveryHalvablePictureHasItsHalvedCopyUpToDate) {
    for (const std::string& picture : HalvableTitlePictures()) {
        // All the pictures share this one test, so the trace is what tells which of them a failure
        // belongs to.
        SCOPED_TRACE(picture);
        sf::Image full;
        ASSERT_TRUE(full.loadFromFile(DataPath(picture)));
        sf::Image copy;
        sf::Vector2u fullSize;
        // The call takes the full picture's path, not the copy's, and also hands back the full
        // size that goes with the copy; that size is compared with the real picture below.
        ASSERT_TRUE(LoadHalvedCopy(DataPath(picture), copy, fullSize));
        EXPECT_EQ(fullSize, full.getSize());
        const sf::Image half = Halve(full);
        ASSERT_EQ(copy.getSize(), half.getSize());
        // The sizes must already have been asserted equal, because memcmp reads half's byte count
        // from both buffers. A pixel is four bytes, and starting the product with a size_t keeps
        // it all in that type. A difference in a single channel of one pixel is enough to fail.
        EXPECT_EQ(0, std::memcmp(copy.getPixelsPtr(), half.getPixelsPtr(),
                                 std::size_t{half.getSize().x} * half.getSize().y * 4));
    }
}

TEST(CreaturePictures, PupilsSitInsideTheEyeWhites) {
    sf::Image eyes, pupils;
    ASSERT_TRUE(eyes.loadFromFile(DataPath("Common/eyes.png")));
    ASSERT_TRUE(pupils.loadFromFile(DataPath("Common/pupils.png")));
    // Every pupil pixel, shifted by the largest gaze (5.4 px), lands on an
    // opaque part of the eyes picture (origin (48, 65), scale (0.9, 0.8)).
    for (unsigned y = 0; y < pupils.getSize().y; ++y) {
        for (unsigned x = 0; x < pupils.getSize().x; ++x) {
            // Faint pixels at the pupil's soft edge are left out; from half coverage up a pixel
            // counts as part of the pupil.
            if (Alpha(pupils, x, y) < 128)
                continue;
            // The two loops try nine offsets, including the corners where both axes are at their
            // limit together.
            for (float gx : {-5.4f, 0.0f, 5.4f}) {
                for (float gy : {-5.4f, 1.8f, 5.4f}) {
                    // Subtracting 32 and 55 measures from the centre of the 64x110 pupils picture,
                    // which is drawn unscaled.
                    const float wx = static_cast<float>(x) - 32.0f + gx;
                    const float wy = static_cast<float>(y) - 55.0f + gy;
                    // Dividing by the scale goes back from drawn distances to pixels of the eyes
                    // picture. For pupil pixel (32, 55) with gaze (5.4, 1.8), ex is 48 + 6 = 54
                    // and ey is 67.25 rounded to 67.
                    const auto ex = static_cast<unsigned>(std::lround(48.0f + wx / 0.9f));
                    const auto ey = static_cast<unsigned>(std::lround(65.0f + wy / 0.8f));
                    // A negative position wraps to a huge unsigned number, so these two checks
                    // catch the left and top edges as well as the right and bottom, before Alpha
                    // reads the pixel.
                    ASSERT_LT(ex, eyes.getSize().x);
                    ASSERT_LT(ey, eyes.getSize().y);
                    EXPECT_EQ(Alpha(eyes, ex, ey), 255u) << "pupil pixel " << x << "," << y;
                }
            }
        }
    }
}

// A file name inside a chapter's kit folder, with the one size that it must have in all the
// chapters.
struct KitCase {
    const char* file;
    unsigned width;
    unsigned height;
};

class ChapterKit : public testing::TestWithParam<std::tuple<int, KitCase>> {};

TEST_P(ChapterKit, HasThePicture) {
    const int chapter = std::get<0>(GetParam());
    const KitCase& c = std::get<1>(GetParam());
    // The leading zero is fixed text, so this suits single-digit chapters: chapter 3 gives
    // "03/kit/".
    const std::string path = "0" + std::to_string(chapter) + "/kit/" + c.file;
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(DataPath(path))) << path;
    EXPECT_EQ(image.getSize().x, c.width) << path;
    EXPECT_EQ(image.getSize().y, c.height) << path;
}

const KitCase kKit[] = {
    {"backdrop.png", 1280, 830}, {"far.png", 2048, 700},    {"friend.png", 96, 96},
    {"goal.png", 220, 220},      {"hazard.png", 2048, 256}, {"cloud.png", 300, 100},
    {"rotater.png", 300, 60},    {"tuft.png", 200, 70},
};
// Range leaves out its end, so chapters 1 to 5 are combined with eight files into 40 tests.
INSTANTIATE_TEST_SUITE_P(Assets, ChapterKit,
                         testing::Combine(testing::Range(1, 6), testing::ValuesIn(kKit)));

TEST(ChapterKitFar, RepeatsSidewaysWithoutASeam) {
    for (int chapter = 1; chapter <= 5; ++chapter) {
        sf::Image far;
        ASSERT_TRUE(far.loadFromFile(DataPath("0" + std::to_string(chapter) + "/kit/far.png")));
        const unsigned w = far.getSize().x;
        unsigned differing = 0;
        for (unsigned y = 0; y < far.getSize().y; ++y) {
            // When the picture is repeated, its last column lies directly beside its first, so
            // these two pixels become neighbours. Alpha and red stand for the whole colour in the
            // comparison.
            const sf::Color a = far.getPixel(w - 1, y), b = far.getPixel(0, y);
            if (std::abs(a.a - b.a) > 64 || std::abs(a.r - b.r) > 64)
                ++differing;
        }
        // A vertical edge may fall on the seam; a mismatch of heights shows as many rows.
        EXPECT_LE(differing, far.getSize().y / 25) << "chapter " << chapter;
    }
}

// ---------------------------------------------------------------- sounds

class FixedSound : public testing::TestWithParam<const char*> {};

TEST_P(FixedSound, IsShortCleanMonoAndAudible) {
    ASSERT_TRUE(kNullAudio);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(DataPath(GetParam())));
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    EXPECT_EQ(buffer.getSampleRate(), 44100u);
    const std::size_t n = buffer.getSampleCount();
    // Besides rejecting a nearly empty file, this keeps the indexes of the edge loop below within
    // the buffer.
    ASSERT_GT(n, 2000u);
    EXPECT_LT(buffer.getDuration().asSeconds(), 2.0f);
    const sf::Int16* s = buffer.getSamples();
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // One decibel below full scale is 32768 * 10^(-1/20), about 29204.5.
    EXPECT_LT(peak, 29205) << "peak above -1 dBFS";
    EXPECT_GT(peak, 8000) << "too quiet to hear";
    // No click: it starts and ends at (almost) silence.
    for (std::size_t i = 0; i < 16; ++i) {
        // The start may be louder than the end, 1000 against 300. Sixteen samples at 44100 Hz are
        // about a third of a millisecond.
        EXPECT_LT(std::abs(static_cast<int>(s[i])), 1000) << "start sample " << i;
        EXPECT_LT(std::abs(static_cast<int>(s[n - 1 - i])), 300) << "end sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, FixedSound,
                         testing::Values("Common/jumping.wav", "Common/kinda-pop.wav",
                                         "Common/sigh.wav", "Common/land.wav", "menu/menu-up.wav",
                                         "menu/menu-down.wav", "menu/menu-no.wav",
                                         "menu/menu-ok.wav"));

// ---------------------------------------------------------------- music

class MusicTrack : public testing::TestWithParam<const char*> {};

TEST_P(MusicTrack, OpensAndLoopsWithoutAClick) {
    ASSERT_TRUE(kNullAudio);
    sf::Music music;
    ASSERT_TRUE(music.openFromFile(DataPath(GetParam())));
    EXPECT_GE(music.getDuration().asSeconds(), 25.0f);
    EXPECT_LE(music.getDuration().asSeconds(), 65.0f);

    // sf::Music streams its file without giving out the samples, so the track is opened a second
    // time to read them.
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(DataPath(GetParam())));
    const unsigned channels = file.getChannelCount();
    std::vector<sf::Int16> samples(static_cast<std::size_t>(file.getSampleCount()));
    // The read may return fewer samples than announced; trimming keeps unfilled zeros from passing
    // as the track's last frame.
    samples.resize(static_cast<std::size_t>(file.read(samples.data(), samples.size())));
    // Samples are interleaved, so a frame is one sample for each channel and sample c of frame f
    // is at f * channels + c.
    const std::size_t frames = samples.size() / channels;
    ASSERT_GT(frames, 44100u);
    // The step from the last frame back to the first must look like any other
    // step in the music: no larger than 99 in 100 of the steps inside it.
    int peak = 0;
    // Steps are judged channel by channel, so a jump in one cannot hide behind a lively other; the
    // peak is shared by them all.
    for (unsigned c = 0; c < channels; ++c) {
        std::vector<int> steps;
        steps.reserve(frames);
        for (std::size_t f = 1; f < frames; ++f) {
            const int cur = samples[f * channels + c];
            steps.push_back(std::abs(cur - samples[(f - 1) * channels + c]));
            peak = std::max(peak, std::abs(cur));
        }
        // nth_element puts in this place the value a full sort would, without sorting the rest.
        // With 1000000 steps it is the one at index 990000. The frame count asserted above ensures
        // there are steps to choose from.
        auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), p99, steps.end());
        const int seam = std::abs(samples[c] - samples[(frames - 1) * channels + c]);
        EXPECT_LE(seam, *p99) << "channel " << c;
    }
    EXPECT_GT(peak, 8000) << "too quiet";
    // A sample at the positive limit is taken as a sign that the wave was cut off there.
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Assets, MusicTrack,
                         testing::Values("menu/titles.ogg", "Common/music-01.ogg",
                                         "Common/music-02.ogg", "Common/music-03.ogg",
                                         "Common/music-04.ogg", "Common/music-05.ogg"));

}  // namespace
