// vosta-screenshot: saves what the X display shows as a PNG file, for the
// end-to-end test and the README's picture. Usage:
//   vosta-screenshot OUT.png [X Y WIDTH HEIGHT]
// Without a rectangle the whole screen is taken.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if ((argc != 2 && argc != 6) || std::string(argv[1]) == "--help") {
        const bool help = argc > 1 && std::string(argv[1]) == "--help";
        std::fputs("usage: vosta-screenshot OUT.png [X Y WIDTH HEIGHT]\n", help ? stdout : stderr);
        return help ? 0 : 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fputs("vosta-screenshot: no screen\n", stderr);
        return 1;
    }
    int x = 0, y = 0, width = -1, height = -1;
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    const QPixmap picture = screen->grabWindow(0, x, y, width, height);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "vosta-screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
