// vosta-screenshot: saves what the X display shows as a PNG file, for the
// end-to-end test and the README's picture. Usage:
//   vosta-screenshot OUT.png [WINDOW-ID]
// Without a window id the whole screen is taken.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fputs("usage: vosta-screenshot OUT.png [WINDOW-ID]\n", argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fputs("vosta-screenshot: no screen\n", stderr);
        return 1;
    }
    const WId window = argc > 2 ? static_cast<WId>(std::strtoull(argv[2], nullptr, 0)) : 0;
    const QPixmap picture = screen->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "vosta-screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
