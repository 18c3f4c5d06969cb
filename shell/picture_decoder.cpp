#include "shell/picture_decoder.h"

#include <SFML/System/Err.hpp>
#include <algorithm>
#include <cstdio>
#include <streambuf>

#include "shell/globals.h"
#include "shell/halved_picture.h"

namespace {

// SFML reports a file it cannot decode on its one error stream; with workers
// decoding, two threads may report at once. This buffer hands every piece
// straight to stderr, whose writes are locked, so reports can only interleave.
class StderrBuffer : public std::streambuf {
  protected:
    int overflow(int c) override {
        return c == traits_type::eof() ? traits_type::not_eof(c) : std::fputc(c, stderr);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stderr));
    }
};

void ShareErrorStream() {
    static StderrBuffer buffer;
    static std::streambuf* const original = sf::err().rdbuf();
    // A stream silenced on purpose (null) stays silent.
    if (sf::err().rdbuf() == original && original != nullptr) {
        sf::err().rdbuf(&buffer);
    }
}

}  // namespace

std::unique_ptr<PictureDecoder::Decoded> PictureDecoder::Decode(const std::string& path,
                                                                bool halve) {
    auto decoded = std::make_unique<Decoded>();
    decoded->halved = halve;
    const FileSources::Found file = gameFiles.Find(path, FileSources::IfMissing::Name);
    sf::Vector2u fullSize;
    // Only the data folder holds halved copies.
    if (halve && file.where == FileSources::Found::Where::Disk &&
        LoadHalvedCopy(file.path, decoded->image, fullSize)) {
        decoded->ok = true;
    } else {
        decoded->ok = LoadFound(decoded->image, file);
        fullSize = decoded->image.getSize();
        if (decoded->ok && halve) {
            decoded->image = Halve(decoded->image);
        }
    }
    if (decoded->ok) {
        decoded->cells =
            halve ? MeasureHalvedCells(decoded->image, fullSize) : MeasureCells(decoded->image);
    }
    return decoded;
}

void PictureDecoder::Start(const std::vector<std::string>& paths,
                           const std::set<std::string>& halve) {
    ShareErrorStream();
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& path : paths) {
        if (jobs.emplace(path, Job{halve.count(path) != 0, nullptr}).second) {
            queue.push_back(path);
        }
    }
    if (queue.empty()) {
        return;
    }
    if (running == 0) {
        for (std::thread& worker : workers) {
            worker.join();
        }
        workers.clear();
    }
    // One core stays with the thread that asked: it opens the window or
    // hands the decoded pictures to the driver meanwhile.
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t wanted = std::min<std::size_t>({cores > 1 ? cores - 1 : 1, 3, queue.size()});
    while (static_cast<std::size_t>(running) < wanted) {
        ++running;
        workers.emplace_back(&PictureDecoder::Work, this);
    }
}

void PictureDecoder::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!queue.empty()) {
        const std::string path = queue.front();
        queue.pop_front();
        const bool halve = jobs[path].halve;
        lock.unlock();
        std::unique_ptr<Decoded> decoded = Decode(path, halve);
        lock.lock();
        const auto job = jobs.find(path);
        if (job != jobs.end()) {
            job->second.decoded = std::move(decoded);
        }
        changed.notify_all();
    }
    --running;
    changed.notify_all();
}

std::unique_ptr<PictureDecoder::Decoded> PictureDecoder::Take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex);
    auto job = jobs.find(path);
    if (job == jobs.end()) {
        return nullptr;
    }
    // Not begun yet: rather than wait idle for a worker, decode it here.
    const auto queued = std::find(queue.begin(), queue.end(), path);
    if (queued != queue.end()) {
        const bool halve = job->second.halve;
        queue.erase(queued);
        jobs.erase(job);
        lock.unlock();
        return Decode(path, halve);
    }
    changed.wait(lock, [&] {
        job = jobs.find(path);
        return job == jobs.end() || job->second.decoded != nullptr;
    });
    if (job == jobs.end()) {
        return nullptr;
    }
    std::unique_ptr<Decoded> decoded = std::move(job->second.decoded);
    jobs.erase(job);
    return decoded;
}

void PictureDecoder::Cancel() {
    std::unique_lock<std::mutex> lock(mutex);
    queue.clear();
    changed.wait(lock, [this] { return running == 0; });
    jobs.clear();
    changed.notify_all();
    std::vector<std::thread> finished;
    finished.swap(workers);
    lock.unlock();
    for (std::thread& worker : finished) {
        worker.join();
    }
}

std::size_t PictureDecoder::Pending() const {
    std::lock_guard<std::mutex> lock(mutex);
    return jobs.size();
}
