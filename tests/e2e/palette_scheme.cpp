// Writes the palette Qt derives from one window colour as a colour scheme of the Qt
// configuration tool, so that the real program can be run under exactly that palette.
//
//   e2e_palette_scheme RRGGBB OUT.conf

#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    const QColor window = argc == 3 ? QColor(QLatin1Char('#') + QLatin1String(argv[1])) : QColor();
    if (!window.isValid()) {
        std::fputs("usage: e2e_palette_scheme RRGGBB OUT.conf\n", stderr);
        return 2;
    }
    const QPalette palette(window);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "e2e_palette_scheme: cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream out(&file);
    out << "[ColorScheme]\n";
    // Every role of each group, in the roles' order, as the tool reads them.
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {{"active_colors", QPalette::Active},
                                                                   {"disabled_colors", QPalette::Disabled},
                                                                   {"inactive_colors", QPalette::Inactive}};
    for (const auto& [key, group] : groups) {
        QStringList colours;
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            colours << palette.color(group, QPalette::ColorRole(role)).name(QColor::HexArgb);
        out << key << '=' << colours.join(QStringLiteral(", ")) << '\n';
    }
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
