// Pictures decoded ahead on worker threads: each is handed out once, as the
// same pixels a decode on the asking thread gives; what was never started or
// was cancelled is not there; the cache only starts regular files and takes
// the decoded picture when asked for it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <SFML/Graphics/Image.hpp>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "shell/picture_decoder.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class PictureDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (unsigned i = 0; i < 12; ++i) {
            sf::Image image;
            image.create(40 + i, 33, sf::Color(static_cast<sf::Uint8>(i * 20), 7, 9, 255));
            image.setPixel(i, i, sf::Color(1, 2, 3, 0));
            ASSERT_TRUE(image.saveToFile(Name(i)));
        }
    }
    void TearDown() override { imageCache.Clear(); }
    static std::string Name(unsigned i) { return "picture-" + std::to_string(i) + ".png"; }

    ScratchFolder folder{"decoder"};
};

TEST_F(PictureDecoderTest, HandsOutEachStartedPictureOnceAsDecodedHere) {
    PictureDecoder decoder;
    std::vector<std::string> paths;
    for (unsigned i = 0; i < 12; ++i) {
        paths.push_back(Name(i));
    }
    paths.push_back("missing.png");
    decoder.Start(paths);
    decoder.Start({Name(3)});  // already started: once only
    EXPECT_EQ(decoder.Pending(), 13u);

    // Taken in the reverse order, so some are still queued and some done.
    for (unsigned i = 12; i-- > 0;) {
        const auto early = decoder.Take(Name(i));
        ASSERT_NE(early, nullptr) << Name(i);
        ASSERT_TRUE(early->ok);
        const auto here = PictureDecoder::Decode(Name(i));
        ASSERT_EQ(early->image.getSize(), here->image.getSize());
        EXPECT_EQ(0,
                  std::memcmp(early->image.getPixelsPtr(), here->image.getPixelsPtr(),
                              std::size_t{here->image.getSize().x} * here->image.getSize().y * 4));
        EXPECT_EQ(early->cells.kinds, here->cells.kinds);
        EXPECT_EQ(decoder.Take(Name(i)), nullptr) << "handed out twice";
    }
    const auto missing = decoder.Take("missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(decoder.Take("never-started.png"), nullptr);
    EXPECT_EQ(decoder.Pending(), 0u);
}

TEST_F(PictureDecoderTest, CancelForgetsWhatWasNotTaken) {
    PictureDecoder decoder;
    decoder.Start({Name(0), Name(1), Name(2)});
    decoder.Cancel();
    EXPECT_EQ(decoder.Pending(), 0u);
    EXPECT_EQ(decoder.Take(Name(1)), nullptr);
    // And it starts again afterwards.
    decoder.Start({Name(1)});
    const auto again = decoder.Take(Name(1));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->ok);
}

TEST_F(PictureDecoderTest, TheCacheStartsRegularFilesOnlyAndTakesWhatItStarted) {
    ASSERT_EQ(mkfifo("pipe.png", 0600), 0);
    fs::create_directory("folder.png");
    GetImage(Name(0));  // cached already: not started again
    imageCache.Prefetch({Name(0), Name(1), Name(2), "pipe.png", "folder.png", "missing.png"});
    EXPECT_EQ(imageCache.Prefetching(), 2u);
    const sf::Texture* picture = GetImage(Name(1));
    EXPECT_EQ(picture->getSize(), sf::Vector2u(41, 33));
    EXPECT_EQ(imageCache.Prefetching(), 1u);
    ASSERT_NE(imageCache.CellsOf(*picture), nullptr);
    EXPECT_EQ(imageCache.CellsOf(*picture)->width, 41u);
    // Leaving a level forgets what it started and never asked for.
    imageCache.ReleaseLevel();
    EXPECT_EQ(imageCache.Prefetching(), 0u);
}

}  // namespace
