// The image and sound caches: one object per path, byte for byte, loaded
// once; missing files give an empty object that is never retried; Clear
// destroys everything so that the next request loads again; what only a level
// asked for goes when the level is released, the rest stays where it was.
#include <gtest/gtest.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "shell/globals.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Writes files of a given "size" (picture width, or sample count) and reads the
// size of what a cache handed out, so one test body serves both caches.
struct ImageKind {
    static constexpr const char* kFile = "pic.png";
    static std::string Named(const char* stem) { return std::string(stem) + ".png"; }
    static void Write(const fs::path& path, unsigned size) {
        sf::Image image;
        image.create(size, 3, sf::Color::Red);
        ASSERT_TRUE(image.saveToFile(path.string()));
    }
    static const void* Get(const std::string& path, CacheLifetime lifetime = CacheLifetime::Run) {
        return GetImage(path, lifetime);
    }
    static unsigned SizeOf(const void* object) {
        return static_cast<const sf::Texture*>(object)->getSize().x;
    }
    static std::size_t BytesFor(unsigned size) { return size * 3 * 4; }  // RGBA
    static std::size_t Entries() { return imageCache.Size(); }
    static std::size_t Bytes() { return imageCache.DecodedBytes(); }
    static void ReleaseLevel() { imageCache.ReleaseLevel(); }
    static void Pin() { imageCache.Pin(); }
    static void Unpin() { imageCache.Unpin(); }
    static void Clear() { imageCache.Clear(); }
};

struct SoundKind {
    static constexpr const char* kFile = "beep.wav";
    static std::string Named(const char* stem) { return std::string(stem) + ".wav"; }
    static void Write(const fs::path& path, unsigned size) {
        const std::vector<std::int16_t> samples(size, 1000);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050));
        ASSERT_TRUE(buffer.saveToFile(path.string()));
    }
    static const void* Get(const std::string& path, CacheLifetime lifetime = CacheLifetime::Run) {
        return GetSoundBuffer(path, lifetime);
    }
    static unsigned SizeOf(const void* object) {
        return static_cast<unsigned>(static_cast<const sf::SoundBuffer*>(object)->getSampleCount());
    }
    static std::size_t BytesFor(unsigned size) { return size * 2; }  // 16-bit samples
    static std::size_t Entries() { return soundCache.Size(); }
    static std::size_t Bytes() { return soundCache.DecodedBytes(); }
    static void ReleaseLevel() { soundCache.ReleaseLevel(); }
    static void Pin() { soundCache.Pin(); }
    static void Unpin() { soundCache.Unpin(); }
    static void Clear() { soundCache.Clear(); }
};

template <typename Kind>
class CacheTest : public ::testing::Test {
  protected:
    void SetUp() override { Kind::Clear(); }
    void TearDown() override { Kind::Clear(); }

    // The caches take paths relative to the working directory, as the game does.
    ScratchFolder folder{"cache"};
};

struct KindNames {
    template <typename Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, ImageKind> ? "Images" : "Sounds";
    }
};

using Kinds = ::testing::Types<ImageKind, SoundKind>;
TYPED_TEST_SUITE(CacheTest, Kinds, KindNames);

TYPED_TEST(CacheTest, OnePathOneObjectLoadedOnce) {
    TypeParam::Write(TypeParam::kFile, 40);
    const void* first = TypeParam::Get(TypeParam::kFile);
    // A changed file is not read again: the cached object stays.
    TypeParam::Write(TypeParam::kFile, 80);
    const void* second = TypeParam::Get(TypeParam::kFile);
    EXPECT_EQ(first, second);
    EXPECT_EQ(TypeParam::SizeOf(second), 40u);
    EXPECT_EQ(TypeParam::Entries(), 1u);
}

TYPED_TEST(CacheTest, SpellingsOfOneFileAreDifferentEntries) {
    TypeParam::Write(TypeParam::kFile, 40);
    const std::string name = TypeParam::kFile;
    std::string capitals = name;
    capitals[0] = static_cast<char>(std::toupper(capitals[0]));
    const void* plain = TypeParam::Get(name);
    const void* dotted = TypeParam::Get("./" + name);
    const void* upper = TypeParam::Get(capitals);
    EXPECT_NE(plain, dotted);
    EXPECT_NE(plain, upper);
    EXPECT_NE(dotted, upper);
    EXPECT_EQ(TypeParam::Entries(), 3u);
    EXPECT_EQ(TypeParam::SizeOf(dotted), 40u);
    EXPECT_EQ(TypeParam::SizeOf(upper), 0u);  // no such file: names are case-sensitive
}

TYPED_TEST(CacheTest, AMissingFileGivesAnEmptyObjectThatIsNotRetried) {
    const void* missing = TypeParam::Get(TypeParam::kFile);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(TypeParam::SizeOf(missing), 0u);
    // Even once the file exists, the empty object stays under its path.
    TypeParam::Write(TypeParam::kFile, 40);
    const void* again = TypeParam::Get(TypeParam::kFile);
    EXPECT_EQ(again, missing);
    EXPECT_EQ(TypeParam::SizeOf(again), 0u);
}

TYPED_TEST(CacheTest, ClearEmptiesAndTheNextRequestLoadsAgain) {
    TypeParam::Clear();  // on an empty cache: nothing to do
    EXPECT_EQ(TypeParam::Entries(), 0u);
    TypeParam::Write(TypeParam::kFile, 40);
    TypeParam::Get(TypeParam::kFile);
    TypeParam::Get("other");

    TypeParam::Clear();
    EXPECT_EQ(TypeParam::Entries(), 0u);

    TypeParam::Write(TypeParam::kFile, 80);
    EXPECT_EQ(TypeParam::SizeOf(TypeParam::Get(TypeParam::kFile)), 80u);
    EXPECT_EQ(TypeParam::Entries(), 1u);
}

TYPED_TEST(CacheTest, ReleasingALevelKeepsWhatTheRunAskedFor) {
    TypeParam::Write(TypeParam::Named("menu"), 10);
    TypeParam::Write(TypeParam::Named("shared"), 20);
    TypeParam::Write(TypeParam::Named("level"), 40);
    const void* menu = TypeParam::Get(TypeParam::Named("menu"));
    // Asked for by a level first and by the run later, or the other way round:
    // the run's need wins.
    const void* shared = TypeParam::Get(TypeParam::Named("shared"), CacheLifetime::Level);
    EXPECT_EQ(TypeParam::Get(TypeParam::Named("shared")), shared);
    EXPECT_EQ(TypeParam::Get(TypeParam::Named("menu"), CacheLifetime::Level), menu);
    TypeParam::Get(TypeParam::Named("level"), CacheLifetime::Level);
    TypeParam::Get(TypeParam::Named("missing"), CacheLifetime::Level);
    EXPECT_EQ(TypeParam::Entries(), 4u);
    EXPECT_EQ(TypeParam::Bytes(),
              TypeParam::BytesFor(10) + TypeParam::BytesFor(20) + TypeParam::BytesFor(40));

    TypeParam::ReleaseLevel();
    EXPECT_EQ(TypeParam::Entries(), 2u);
    EXPECT_EQ(TypeParam::Bytes(), TypeParam::BytesFor(10) + TypeParam::BytesFor(20));
    EXPECT_EQ(TypeParam::Get(TypeParam::Named("menu")), menu);
    EXPECT_EQ(TypeParam::SizeOf(menu), 10u);
    EXPECT_EQ(TypeParam::Get(TypeParam::Named("shared"), CacheLifetime::Level), shared);
    TypeParam::ReleaseLevel();  // nothing left that only a level wanted
    EXPECT_EQ(TypeParam::Entries(), 2u);

    // The next level loads its files afresh, a missing one found since included.
    TypeParam::Write(TypeParam::Named("level"), 80);
    TypeParam::Write(TypeParam::Named("missing"), 30);
    EXPECT_EQ(TypeParam::SizeOf(TypeParam::Get(TypeParam::Named("level"), CacheLifetime::Level)),
              80u);
    EXPECT_EQ(TypeParam::SizeOf(TypeParam::Get(TypeParam::Named("missing"), CacheLifetime::Level)),
              30u);
}

TYPED_TEST(CacheTest, PinnedLevelFilesOutliveReleasesUntilUnpinned) {
    TypeParam::Write(TypeParam::Named("menu"), 10);
    TypeParam::Write(TypeParam::Named("level"), 40);
    TypeParam::Write(TypeParam::Named("run"), 20);
    TypeParam::Get(TypeParam::Named("menu"));
    const void* level = TypeParam::Get(TypeParam::Named("level"), CacheLifetime::Level);
    TypeParam::Get(TypeParam::Named("run"), CacheLifetime::Level);
    TypeParam::Pin();
    // Wanted by the run after the pin: it stays for the run whatever Unpin does.
    TypeParam::Get(TypeParam::Named("run"));

    TypeParam::ReleaseLevel();  // the level is left and entered again
    EXPECT_EQ(TypeParam::Entries(), 3u);
    EXPECT_EQ(TypeParam::Get(TypeParam::Named("level"), CacheLifetime::Level), level);

    TypeParam::Unpin();
    TypeParam::ReleaseLevel();
    EXPECT_EQ(TypeParam::Entries(), 2u);
    EXPECT_EQ(TypeParam::Bytes(), TypeParam::BytesFor(10) + TypeParam::BytesFor(20));
}

}  // namespace
