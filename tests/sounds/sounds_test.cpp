// The level's own sounds as they are heard: OpenAL Soft's wave backend writes
// the mix of everything played to a file, and each sound must show up there,
// sample for sample, when its moment comes. The test command runs this program
// with that backend (tests/CMakeLists.txt); elsewhere it is skipped.
#include <SFML/Audio/SoundBuffer.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../play/play_test_support.h"

namespace play {
namespace {

// The capture file's layout, read from its header.
struct Capture {
    std::string path;
    std::streamoff dataStart = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;
    int rate = 0;

    // The header reaches the file with the mixer's first output.
    bool Open(const std::string& file) {
        path = file;
        for (int i = 0; i < 1000 && !ReadHeader(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return channels > 0;
    }

    bool ReadHeader() {
        std::ifstream in(path, std::ios::binary);
        char riff[12];
        if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0) {
            return false;
        }
        for (;;) {
            char id[4];
            std::uint32_t size = 0;
            if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) {
                return false;
            }
            if (std::memcmp(id, "fmt ", 4) == 0) {
                std::vector<char> fmt(size);
                in.read(fmt.data(), size);
                std::uint16_t format = 0, count = 0, bits = 0;
                std::uint32_t samplesPerSecond = 0;
                std::memcpy(&format, &fmt[0], 2);
                std::memcpy(&count, &fmt[2], 2);
                std::memcpy(&samplesPerSecond, &fmt[4], 4);
                std::memcpy(&bits, &fmt[14], 2);
                if (format == 0xFFFE && size >= 26) {
                    std::memcpy(&format, &fmt[24], 2);  // the sub-format's tag
                }
                channels = count;
                rate = static_cast<int>(samplesPerSecond);
                bytesPerSample = bits / 8;
                isFloat = format == 3;
            } else if (std::memcmp(id, "data", 4) == 0) {
                dataStart = in.tellg();
                if (!(isFloat ? bytesPerSample == 4 : bytesPerSample == 2)) {
                    channels = 0;  // a layout this reader does not know
                }
                return channels > 0;
            } else {
                in.seekg(size, std::ios::cur);
            }
        }
    }

    std::int64_t Frames() const {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        return size < dataStart ? 0 : (size - dataStart) / (channels * bytesPerSample);
    }

    // Waits (the mixer runs in real time) until the file holds `frames` frames.
    bool WaitFor(std::int64_t frames) const {
        for (int i = 0; i < 1000 && Frames() < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Frames() >= frames;
    }

    // The first channel of frames [from, to).
    std::vector<float> Left(std::int64_t from, std::int64_t to) const {
        std::ifstream in(path, std::ios::binary);
        const int frameBytes = channels * bytesPerSample;
        in.seekg(dataStart + from * frameBytes);
        std::vector<char> raw(static_cast<std::size_t>((to - from) * frameBytes));
        in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
        std::vector<float> left;
        for (std::size_t at = 0; at + frameBytes <= static_cast<std::size_t>(in.gcount());
             at += static_cast<std::size_t>(frameBytes)) {
            if (isFloat) {
                float v = 0.0f;
                std::memcpy(&v, &raw[at], 4);
                left.push_back(v);
            } else {
                std::int16_t v = 0;
                std::memcpy(&v, &raw[at], 2);
                left.push_back(static_cast<float>(v) / 32768.0f);
            }
        }
        return left;
    }
};

// How closely the heard mix follows the sound file from where it starts in the
// mix: 1 is the same waveform at any level.
double Likeness(const std::vector<float>& heard, const std::string& soundFile) {
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(soundFile) || buffer.getChannelCount() != 1) {
        return 0.0;
    }
    const sf::Int16* samples = buffer.getSamples();
    const std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    // The loudest sample of the file lines up with the loudest heard, at any
    // level: that places the file in the mix.
    const auto loudest = [](const auto* v, std::size_t count) {
        std::size_t at = 0;
        for (std::size_t i = 1; i < count; ++i) {
            at = std::fabs(static_cast<double>(v[i])) > std::fabs(static_cast<double>(v[at])) ? i
                                                                                              : at;
        }
        return at;
    };
    const std::size_t peakHeard = loudest(heard.data(), heard.size());
    const std::size_t peakFile = loudest(samples, n);
    const std::size_t onset = peakHeard > peakFile ? peakHeard - peakFile : 0;
    double best = 0.0;
    // Resampling and mixing may shift the peak by a little.
    for (std::size_t lag = onset > 64 ? onset - 64 : 0; lag <= onset + 64; ++lag) {
        double cross = 0.0, heardPower = 0.0, filePower = 0.0;
        for (std::size_t i = 0; i < n && lag + i < heard.size(); ++i) {
            const double h = heard[lag + i];
            const double f = samples[i];
            cross += h * f;
            heardPower += h * h;
            filePower += f * f;
        }
        if (heardPower > 0.0 && filePower > 0.0) {
            best = std::max(best, cross / std::sqrt(heardPower * filePower));
        }
    }
    return best;
}

class HeardSounds : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        const char* file = std::getenv("GLORBLE_SOUND_CAPTURE");
        if (file == nullptr) {
            GTEST_SKIP() << "needs OpenAL Soft's wave backend (see tests/CMakeLists.txt)";
        }
        music.stop();
        ASSERT_TRUE(capture.Open(file)) << file;
    }

    // Runs `play`, then checks that the mix from then on holds the sound file.
    template <typename Play>
    void ExpectHeard(const std::string& soundFile, Play play) {
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromFile(soundFile));
        // The mixer's latest output may still sit in a write buffer: start a
        // little before, where nothing played yet.
        const std::int64_t from = std::max<std::int64_t>(0, capture.Frames() - capture.rate / 10);
        play();
        const std::int64_t to = capture.Frames() + buffer.getSampleCount() + capture.rate / 2;
        ASSERT_TRUE(capture.WaitFor(to));
        EXPECT_GT(Likeness(capture.Left(from, to), soundFile), 0.95) << soundFile;
    }

    Capture capture;
};

TEST_F(HeardSounds, TheJump) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);
    ExpectHeard("Common/jumping.wav", [&] {
        Press("jump");
        Step();
    });
}

TEST_F(HeardSounds, ThePopOfADeath) {
    Enter("deaths.lvl");
    PlaceAt(3.0f, 4.45f);
    Step(30);
    Hold({"moveRight"});
    ExpectHeard("Common/kinda-pop.wav", [&] {
        ASSERT_TRUE(StepUntil([&] { return scene.dying; }, 120));
        Step();  // the death sequence starts with the pop
    });
}

// The goal pops at once; half a second later the creature sighs.
TEST_F(HeardSounds, ThePopAndTheSighOfTheFinish) {
    Enter("goal.lvl");
    ExpectHeard("Common/kinda-pop.wav", [&] {
        ASSERT_TRUE(StepUntil([&] { return scene.goalReached; }, 60));
        Step();
    });
    ExpectHeard("Common/sigh.wav", [&] {
        ASSERT_TRUE(
            StepUntil([&] { return scene.sighSound.getStatus() == sf::Sound::Playing; }, 60));
    });
}

}  // namespace
}  // namespace play
