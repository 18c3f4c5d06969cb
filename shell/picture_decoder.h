#pragma once

#include <SFML/Graphics/Image.hpp>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shell/picture_cells.h"

// Decodes picture files on worker threads ahead of their use, so that a scene
// about to ask for many pictures (a level, the title menu while the window
// opens) does not wait for each decode in turn. Only decoding happens there:
// the pictures reach the graphics driver on the thread that asks for them.
class PictureDecoder {
  public:
    struct Decoded {
        sf::Image image;
        PictureCells cells;  // in the full picture's pixels
        bool ok = false;
        bool halved = false;  // `image` is the picture halved each way
    };

    // Decodes one file here and now, halved if asked: from the build's halved
    // copy where it is up to date, else from the file itself. (Handed round by
    // pointer: sf::Image cannot be moved, only copied, and its pixels are many.)
    static std::unique_ptr<Decoded> Decode(const std::string& path, bool halve = false);

    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    ~PictureDecoder() { Cancel(); }

    // Starts decoding the files not already started. Only regular files
    // belong here: a worker must never wait on a pipe or a device.
    // `halve` says which of them to halve.
    void Start(const std::vector<std::string>& paths, const std::set<std::string>& halve = {});
    // The decoded file, waiting for it if need be; nothing if it was never
    // started (or was cancelled).
    std::unique_ptr<Decoded> Take(const std::string& path);
    // Forgets every file not yet taken and waits for the workers to stop.
    void Cancel();
    std::size_t Pending() const;

  private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    struct Job {
        bool halve = false;
        std::unique_ptr<Decoded> decoded;  // null while decoding
    };
    std::map<std::string, Job> jobs;
    std::vector<std::thread> workers;
    int running = 0;
};
