// SPDX-License-Identifier: GPL-3.0-or-later
// Saves what one window of the X display shows as a PNG file, for the screenshots of the
// README: grab_window <window id> <file.png>. The id is as xdotool gives it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grab_window <window id> <file.png>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    WId window = static_cast<WId>(std::stoul(argv[1], nullptr, 0));
    QPixmap shot = app.primaryScreen()->grabWindow(window);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "grab_window: could not save window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
