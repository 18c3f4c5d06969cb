// Pictures held at half size: the halving itself, a halved texture drawn as
// the full one would be at the sizes it is used for, and the image cache
// halving what it may in a small window and loading it again in place when
// the window grows.
#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shell/globals.h"
#include "shell/halved_picture.h"
#include "shell/picture_decoder.h"
#include "tests/support/scratch_folder.h"

namespace {

sf::Image Pixels(unsigned width, unsigned height, std::initializer_list<sf::Color> colours) {
    sf::Image image;
    image.create(width, height);
    auto colour = colours.begin();
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            image.setPixel(x, y, *colour++);
        }
    }
    return image;
}

struct HalveCase {
    const char* name;
    sf::Image from;
    sf::Vector2u size;
    sf::Color first;  // the halved picture's top-left pixel
    sf::Color last;   // and its bottom-right one
};

TEST(HalvePicture, MeansWeightedByOpacity) {
    const sf::Color red(255, 0, 0), blue(0, 0, 255), clearRed(255, 0, 0, 0);
    const HalveCase cases[] = {
        // Clear pixels lend their opacity to the mean, never their colour.
        {"ClearBesideOpaque",
         Pixels(2, 2, {clearRed, blue, clearRed, blue}),
         {1, 1},
         sf::Color(0, 0, 255, 128),
         sf::Color(0, 0, 255, 128)},
        {"EvenMix",
         Pixels(2, 2, {red, blue, blue, red}),
         {1, 1},
         sf::Color(128, 0, 128),
         sf::Color(128, 0, 128)},
        {"AllClearStaysClear",
         Pixels(2, 2, {clearRed, clearRed, clearRed, clearRed}),
         {1, 1},
         sf::Color::Transparent,
         sf::Color::Transparent},
        // An odd last column and row are halved alone.
        {"OddSize",
         Pixels(3, 3, {red, red, blue, red, red, blue, blue, blue, red}),
         {2, 2},
         red,
         red},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sf::Image half = Halve(c.from);
        ASSERT_EQ(half.getSize(), c.size);
        EXPECT_EQ(half.getPixel(0, 0), c.first);
        EXPECT_EQ(half.getPixel(c.size.x - 1, c.size.y - 1), c.last);
    }
}

// Soft shapes and hard edges, partly see-through: what the game's art holds.
sf::Image Art(unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height, sf::Color::Transparent);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) - width / 3.0f;
            const float dy = static_cast<float>(y) - height / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (height / 3.0f);
            if (d < 1.0f) {
                image.setPixel(
                    x, y,
                    sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 200,
                              static_cast<sf::Uint8>(d < 0.8f ? 255 : 255 * (1 - d) * 5)));
            } else if (x > width * 3 / 4) {
                image.setPixel(x, y, sf::Color(40, 160, 60));
            }
        }
    }
    return image;
}

// The texture drawn at `scale` through a sprite showing `rect`, on the
// window's sky colour.
sf::Image Drawn(const sf::Texture& texture, sf::IntRect rect, float scale) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(static_cast<unsigned>(rect.width * scale) + 2,
                              static_cast<unsigned>(rect.height * scale) + 2));
    target.clear(sf::Color(130, 187, 208));
    sf::Sprite sprite(texture, rect);
    sprite.setScale(scale, scale);
    sprite.setPosition(1.0f, 1.0f);
    target.draw(sprite);
    target.display();
    return target.getTexture().copyToImage();
}

// The width the driver holds the texture at.
int StorageWidth(const sf::Texture& texture) {
    const sf::Context context;
    sf::Texture::bind(&texture);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    sf::Texture::bind(nullptr);
    return width;
}

// Mean and largest difference of two pictures' channels.
std::pair<double, int> Difference(const sf::Image& a, const sf::Image& b) {
    EXPECT_EQ(a.getSize(), b.getSize());
    const std::size_t bytes = std::size_t{a.getSize().x} * a.getSize().y * 4;
    double sum = 0;
    int largest = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const int d = std::abs(int{a.getPixelsPtr()[i]} - int{b.getPixelsPtr()[i]});
        sum += d;
        largest = std::max(largest, d);
    }
    return {sum / static_cast<double>(bytes), largest};
}

TEST(HalvedTexture, DrawsAsTheFullPictureAtHalfSizeOrLess) {
    const sf::Image art = Art(400, 240);
    sf::Texture full;
    ASSERT_TRUE(full.loadFromImage(art));
    full.setSmooth(true);
    sf::Texture halved;
    ASSERT_TRUE(LoadHalved(halved, art.getSize(), Halve(art)));
    halved.setSmooth(true);
    // It still tells its full size: sprites and texture rectangles stay as they are.
    EXPECT_EQ(halved.getSize(), art.getSize());
    EXPECT_EQ(StorageWidth(halved), 200);

    const sf::IntRect whole(0, 0, 400, 240);
    const sf::IntRect lowerRight(200, 120, 200, 120);  // a page of a strip
    for (const auto& [rect, scale] :
         {std::pair{whole, 0.375f}, std::pair{whole, 0.5f}, std::pair{lowerRight, 0.375f}}) {
        SCOPED_TRACE(testing::Message() << "rect at x " << rect.left << ", scale " << scale);
        const auto [mean, largest] =
            Difference(Drawn(full, rect, scale), Drawn(halved, rect, scale));
        // Shrunk this far, the full picture is itself sampled between its
        // pixels: the two differ by a shade along edges, nowhere by a shape.
        EXPECT_LT(mean, 2.0);
        EXPECT_LT(largest, 96);
    }
}

// The build's halved copy stands in for halving at start only while it
// matches the picture; whichever way, the decoder hands out the same pixels
// and cells.
class HalvedCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Art(77, 41).saveToFile("logo.png"));
        std::filesystem::create_directory("half");
    }
    // Writes the copy, with its first pixel marked so that a test can tell
    // it was read, and dates it `age` before the picture.
    static void WriteCopy(const sf::Image& half, std::filesystem::file_time_type::duration age) {
        sf::Image marked = half;
        marked.setPixel(0, 0, sf::Color(1, 2, 3, 4));
        ASSERT_TRUE(marked.saveToFile(HalvedCopyPath("logo.png")));
        std::filesystem::last_write_time(HalvedCopyPath("logo.png"),
                                         std::filesystem::last_write_time("logo.png") - age);
    }
    static bool ReadCopy(const PictureDecoder::Decoded& decoded) {
        return decoded.image.getPixel(0, 0) == sf::Color(1, 2, 3, 4);
    }

    ScratchFolder folder{"halved-copy"};
};

TEST_F(HalvedCopyTest, IsReadWhileItMatchesThePicture) {
    EXPECT_EQ(HalvedCopyPath("menu/levels.png"), "menu/half/levels.png");
    const auto here = PictureDecoder::Decode("logo.png", true);
    ASSERT_TRUE(here->ok);
    const sf::Image half = Halve(Art(77, 41));
    ASSERT_EQ(here->image.getSize(), sf::Vector2u(39, 21));
    EXPECT_EQ(0, std::memcmp(here->image.getPixelsPtr(), half.getPixelsPtr(), 39 * 21 * 4));

    WriteCopy(half, std::chrono::seconds(0));  // as old as the picture will do
    const auto copied = PictureDecoder::Decode("logo.png", true);
    ASSERT_TRUE(copied->ok);
    EXPECT_TRUE(copied->halved);
    EXPECT_TRUE(ReadCopy(*copied));
    EXPECT_EQ(copied->cells.width, 77u);
    EXPECT_EQ(copied->cells.height, 41u);
    EXPECT_EQ(copied->cells.kinds, here->cells.kinds);
    // Whole, the picture is read from itself.
    EXPECT_FALSE(ReadCopy(*PictureDecoder::Decode("logo.png", false)));
}

TEST_F(HalvedCopyTest, IsLeftAloneWhenItNoLongerMatches) {
    struct Case {
        const char* name;
        sf::Image copy;
        std::filesystem::file_time_type::duration age;
    };
    sf::Image wrongSize;
    wrongSize.create(38, 21, sf::Color::Red);
    const Case cases[] = {
        {"Older", Halve(Art(77, 41)), std::chrono::seconds(5)},
        {"WrongSize", wrongSize, std::chrono::seconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCopy(c.copy, c.age);
        const auto decoded = PictureDecoder::Decode("logo.png", true);
        ASSERT_TRUE(decoded->ok);
        EXPECT_FALSE(ReadCopy(*decoded));
        EXPECT_EQ(decoded->image.getSize(), sf::Vector2u(39, 21));
    }
    // A picture that is no PNG is halved here, whatever lies beside it.
    ASSERT_TRUE(Art(77, 41).saveToFile("logo.bmp"));
    WriteCopy(Halve(Art(77, 41)), std::chrono::seconds(0));
    std::filesystem::rename(HalvedCopyPath("logo.png"), HalvedCopyPath("logo.bmp"));
    EXPECT_FALSE(ReadCopy(*PictureDecoder::Decode("logo.bmp", true)));
    // So is one without a copy.
    std::filesystem::remove(HalvedCopyPath("logo.bmp"));
    EXPECT_FALSE(ReadCopy(*PictureDecoder::Decode("logo.png", true)));
}

class HalvingCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        imageCache.Clear();
        ASSERT_TRUE(Art(400, 240).saveToFile("logo.png"));
        ASSERT_TRUE(Art(400, 240).saveToFile("ground.png"));
    }
    void TearDown() override {
        imageCache.SetWindowWidth(1920);
        imageCache.Clear();
    }

    ScratchFolder folder{"halving"};
};

TEST_F(HalvingCacheTest, HalvesWhatItMayWhileTheWindowIsSmallAndReloadsInPlace) {
    constexpr std::size_t kFullBytes = 400 * 240 * 4;
    imageCache.AllowHalving({"logo.png"});
    imageCache.SetWindowWidth(960);
    imageCache.Prefetch({"logo.png", "ground.png"});
    sf::Texture* logo = GetImage("logo.png");
    GetImage("ground.png");
    EXPECT_EQ(logo->getSize(), sf::Vector2u(400, 240));
    // Only the picture allowed to is halved.
    EXPECT_EQ(StorageWidth(*logo), 200);
    EXPECT_EQ(StorageWidth(*GetImage("ground.png")), 400);
    EXPECT_EQ(imageCache.DecodedBytes(), kFullBytes / 4 + kFullBytes);

    sf::Texture reference;
    ASSERT_TRUE(reference.loadFromImage(Art(400, 240)));
    reference.setSmooth(true);
    const sf::IntRect whole(0, 0, 400, 240);
    EXPECT_LT(Difference(Drawn(reference, whole, 0.375f), Drawn(*logo, whole, 0.375f)).first, 2.0);

    // Full screen: the same texture, whole again, drawn exactly as the file.
    imageCache.SetWindowWidth(1920);
    EXPECT_EQ(GetImage("logo.png"), logo);
    EXPECT_EQ(StorageWidth(*logo), 400);
    EXPECT_EQ(imageCache.DecodedBytes(), 2 * kFullBytes);
    EXPECT_EQ(Difference(Drawn(reference, whole, 0.75f), Drawn(*logo, whole, 0.75f)).second, 0);

    // And back.
    imageCache.SetWindowWidth(1280);
    EXPECT_EQ(GetImage("logo.png"), logo);
    EXPECT_EQ(StorageWidth(*logo), 200);
    EXPECT_EQ(imageCache.DecodedBytes(), kFullBytes / 4 + kFullBytes);
}

}  // namespace
