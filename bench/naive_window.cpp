// The third reference: the same ~40 controls built the way a Qt program would build them
// without further thought: in code, in layouts, in the default style and fonts plus one large
// bold one, the picture drawn in memory. Where tunewell stands against this is what its form,
// its dialog look and its resources cost or save.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include "rules/vocabulary.h"

namespace {

using namespace tunewell;

// The length is passed explicitly because a string_view need not end in a null byte.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Adding the radio buttons to a layout installed on the box makes the box their parent, and radio
// buttons with the same parent exclude one another, so each group keeps its own selection. The box
// has no parent until the caller adds it to the window's grid.
template <class Group>
QGroupBox* Options(const char* title) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* column = new QVBoxLayout(box);
    for (const Choice& choice : ChoicesOf<Group>()) column->addWidget(new QRadioButton(Text(choice.caption)));
    // Needs a group with at least one choice: itemAt(0) is null in an empty layout.
    qobject_cast<QRadioButton*>(column->itemAt(0)->widget())->setChecked(true);
    return box;
}

template <class Entries>
QComboBox* List(const Entries& entries) {
    auto* box = new QComboBox;
    box->setEditable(true);
    for (const auto& entry : entries) box->addItem(Text(entry.text));
    // Has to follow the loop, as adding the first item to an empty combo box selects it. Index -1
    // leaves the edit field blank.
    box->setCurrentIndex(-1);
    return box;
}

QImage Picture() {
    QImage image(250, 149, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised until filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(184, 150, 60));
    // The ellipses span x 40 to 110 and 140 to 210, leaving 40 of the 250 pixels free on either
    // side.
    painter.drawEllipse(40, 30, 70, 90);
    painter.drawEllipse(140, 30, 70, 90);
    return image;
}

}  // namespace

// No signal is connected: the buttons calculate nothing and the 120 is fixed text.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Main jet calculator"));
    auto* grid = new QGridLayout(&window);

    auto* directions = new QLabel(QStringLiteral("Select the values for your desired setup"));
    // Row, column, row span, column span: this label takes columns 0 to 2 of row 0, beside two
    // boxes that reach down into row 1.
    grid->addWidget(directions, 0, 0, 1, 3);
    grid->addWidget(Options<Snorkels>("Snorkels"), 0, 3, 2, 1);
    grid->addWidget(Options<Elevation>("Average  Elevation"), 0, 4, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("Brand of Pipes")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Type of Air Filtration")), 1, 1, 1, 2);
    grid->addWidget(List(kPipeBrands), 2, 0);
    grid->addWidget(List(kAirFilters), 2, 1, 1, 2);
    grid->addWidget(new QCheckBox(Text(kAirboxDrilled.caption)), 2, 3, 1, 2);

    grid->addWidget(Options<PipeCondition>("Condition of Stock/TOR Pipes"), 3, 0);
    grid->addWidget(Options<Needles>("Needles"), 3, 1);
    grid->addWidget(Options<PilotJets>("Pilot Jets"), 3, 2);
    grid->addWidget(Options<NeedleShims>("Needle Shims-5mm"), 3, 3);

    auto* result = new QLineEdit(QStringLiteral("120"));
    QFont large = result->font();
    large.setPointSize(24);
    large.setBold(true);
    // font() was copied, so the changes show only once set back.
    result->setFont(large);
    result->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Reset")));
    buttons->addWidget(result);
    buttons->addWidget(new QPushButton(QStringLiteral("Calculate")));
    grid->addWidget(new QLabel(QStringLiteral("Recommended Main Jet Size")), 4, 0, 1, 3, Qt::AlignCenter);
    // Hands the button row to the grid, which makes the window the parent of its widgets.
    grid->addLayout(buttons, 5, 0, 1, 3);

    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(Picture()));
    grid->addWidget(picture, 4, 3, 2, 2);

    window.resize(680, 403);
    window.show();
    return QApplication::exec();
}
