// vt3-gfxgen ART_DIR OUT_DIR: turns the ASCII-art pictures of ART_DIR into the
// game's sprite files and title map in OUT_DIR.
#include "gfxgen.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vt3-gfxgen ART_DIR OUT_DIR\n";
        return 2;
    }
    try {
        for (const std::string& name : vt3::gfxgen::generateAll(argv[1], argv[2]))
            std::cout << "wrote " << name << "\n";
    } catch (const std::exception& error) {
        std::cerr << "vt3-gfxgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
