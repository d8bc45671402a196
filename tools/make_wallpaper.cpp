// Writes the default wallpaper picture to the path given on the command line.
#include "Pictures.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wallpaper OUTPUT.png\n");
        return 2;
    }
    return Pictures::wallpaper(QSize(1600, 1000)).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0
                                                                                               : 1;
}
