// glorble-halve DATA_FOLDER: writes the halved copy of every title picture
// the game may hold at half size, where the game looks for it, so that a
// start in a small window decodes a quarter of their pixels and halves none.
#include <SFML/Graphics/Image.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "menus/title_pictures.h"
#include "shell/halved_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glorble-halve DATA_FOLDER\n");
        return 2;
    }
    const std::filesystem::path data(argv[1]);
    for (const std::string& picture : HalvableTitlePictures()) {
        const std::string path = (data / picture).string();
        sf::Image image;
        if (!image.loadFromFile(path)) {
            std::fprintf(stderr, "glorble-halve: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string copy = HalvedCopyPath(path);
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), error);
        if (error || !Halve(image).saveToFile(copy)) {
            std::fprintf(stderr, "glorble-halve: cannot write %s\n", copy.c_str());
            return 1;
        }
    }
    return 0;
}
