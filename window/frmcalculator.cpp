#include "window/frmcalculator.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "form/words.h"
#include "rules/vocabulary.h"
#include "window/announcer.h"
#include "window/dialog_look.h"
#include "window/keyboard.h"
#include "window/resources.h"
#include "ui_frmcalculator.h"

using namespace tunewell;

namespace {

// Ids are the option indexes, and the captions come from the rules' vocabulary.
template <class Group>
void BindGroup(QButtonGroup* group, std::initializer_list<QAbstractButton*> buttons) {
    const std::span<const Choice> choices = ChoicesOf<Group>();
    Q_ASSERT(buttons.size() == choices.size());
    int id = 0;
    for (QAbstractButton* button : buttons) {
        group->setId(button, id);
        button->setText(QString::fromUtf8(choices[static_cast<std::size_t>(id)].caption));
        ++id;
    }
}

template <class Group>
Group CheckedOf(const QButtonGroup* group) {
    return static_cast<Group>(group->checkedId());
}

template <class Row, std::size_t N>
QStringList ListTexts(const std::array<Row, N>& rows) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(N));
    for (const Row& row : rows) texts << QString::fromUtf8(row.text);
    return texts;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Windows keeps a fixed size only for a window with a dialog frame; other systems ignore the hint.
frmCalculator::frmCalculator(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmCalculator>()),
      calculatorForm({QLocale::system().decimalPoint().toStdString(), [this](std::string_view name) {
                          // A pasted essay would fill the screen; the start of it tells which text was meant.
                          return fontMetrics().elidedText(FromUtf8(name), Qt::ElideRight, 200).toStdString();
                      }}) {
    // The window's own, not the application's: qt6ct and other platform themes set the
    // application font after the window is up, and the fixed layout has room for this one only.
    setFont(DialogFont());
    ui->setupUi(this);
    setFixedSize(size());

    const std::pair<QWidget*, double> boldFonts[] = {{ui->lblDirections, 12},
                                                     {ui->lblPipes, 9.75},
                                                     {ui->lblAirFilter, 9.75},
                                                     {ui->lblJets, 9.75},
                                                     {ui->txtJets, 24}};
    for (const auto& [widget, points] : boldFonts) {
        QFont boldFont = font();
        boldFont.setPointSizeF(points);
        boldFont.setBold(true);
        widget->setFont(boldFont);
    }

    ui->cmbPipes->addItems(ListTexts(kPipeBrands));
    ui->cmbAF->addItems(ListTexts(kAirFilters));
    for (QComboBox* box : {ui->cmbPipes, ui->cmbAF}) {
        box->setCompleter(nullptr);             // completion would rewrite what the user typed
        box->setMaxVisibleItems(box->count());  // short lists: no scroll bar for the last entry
        box->setCurrentIndex(-1);
    }

    ui->chkDrilled->setText(QString::fromUtf8(kAirboxDrilled.caption));
    BindGroup<PipeCondition>(ui->Option1, {ui->Option1_0, ui->Option1_1, ui->Option1_2, ui->Option1_3});
    BindGroup<Needles>(ui->Option2, {ui->Option2_0, ui->Option2_1, ui->Option2_2});
    BindGroup<PilotJets>(ui->Option3, {ui->Option3_0, ui->Option3_1, ui->Option3_2});
    BindGroup<NeedleShims>(ui->Option4, {ui->Option4_0, ui->Option4_1, ui->Option4_2});
    BindGroup<Elevation>(ui->Option5, {ui->Option5_0, ui->Option5_1, ui->Option5_2, ui->Option5_3, ui->Option5_4});
    BindGroup<Snorkels>(ui->Option6, {ui->Option6_0, ui->Option6_1, ui->Option6_2});
    for (QButtonGroup* group : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->Option5, ui->Option6}) {
        EnterAtChecked(group);
        ArrowsCycle(group);
    }
    PressOnEnter(ui->cmdCalculate);
    PressOnEnter(ui->cmdReset);

    ui->Image1->setPixmap(JetsPicture(devicePixelRatioF()));
    announcer = new Announcer(this);

    bindControls();
    ui->cmdCalculate->setFocus();
    showForm();  // the result box's 120
}

frmCalculator::~frmCalculator() {
    // The controls outlive the form (QWidget deletes its children last) and may signal as they
    // go: by then nothing is to reach it.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void frmCalculator::bindControls() {
    // Toggled rather than clicked: an arrow key, a reader's toggle action or the program
    // checking a button reaches the form all the same.
    for (const auto& [buttons, group] : groups())
        connect(buttons, &QButtonGroup::idToggled, this, [this, group = group](int id, bool checked) {
            if (checked && id >= 0) forward(calculatorForm.choose(group, static_cast<std::size_t>(id)));
        });
    connect(ui->chkDrilled, &QAbstractButton::toggled, this,
            [this](bool drilled) { forward(calculatorForm.setDrilled(drilled)); });

    // textEdited, unlike the combo's own signals, fires for the user's edits only: not for a
    // choice from the list, nor for text the program sets. Those come as textChanged alone,
    // which keeps the form's text equal to the box's whatever put it there. The filter's and
    // the result's text select nothing, so each change of them is an edit.
    QLineEdit* pipes = ui->cmbPipes->lineEdit();
    QLineEdit* filter = ui->cmbAF->lineEdit();
    connect(pipes, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward(calculatorForm.editPipes(text.toStdString())); });
    connect(pipes, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (std::string typed = text.toStdString(); typed != calculatorForm.setup().pipes)
            forward(calculatorForm.setPipesText(std::move(typed)));
    });
    connect(ui->cmbPipes, &QComboBox::activated, this, [this](int entry) {
        if (entry >= 0) forward(calculatorForm.choosePipes(static_cast<std::size_t>(entry)));
    });
    connect(filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (std::string typed = text.toStdString(); typed != calculatorForm.setup().airFilter)
            forward(calculatorForm.editAirFilter(std::move(typed)));
    });
    connect(ui->cmbAF, &QComboBox::activated, this, [this](int entry) {
        if (entry >= 0) forward(calculatorForm.chooseAirFilter(static_cast<std::size_t>(entry)));
    });
    connect(ui->txtJets, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (std::string typed = text.toStdString(); typed != calculatorForm.result())
            forward(calculatorForm.editResult(std::move(typed)));
    });

    // Told by the result box's caption, what the number they tell is.
    connect(ui->cmdCalculate, &QPushButton::clicked, this,
            [this] { forward(calculatorForm.calculate(), ui->lblJets->text()); });
    connect(ui->cmdReset, &QPushButton::clicked, this,
            [this] { forward(calculatorForm.reset(), ui->lblJets->text()); });
}

std::array<std::pair<QButtonGroup*, FormGroup>, 6> frmCalculator::groups() const {
    return {{{ui->Option1, FormGroup::PipeCondition},
             {ui->Option2, FormGroup::Needles},
             {ui->Option3, FormGroup::PilotJets},
             {ui->Option4, FormGroup::NeedleShims},
             {ui->Option5, FormGroup::Elevation},
             {ui->Option6, FormGroup::Snorkels}}};
}

JetSetup frmCalculator::readSetup() const {
    JetSetup setup;
    setup.pipes = ui->cmbPipes->currentText().toStdString();
    setup.pipeCondition = CheckedOf<PipeCondition>(ui->Option1);
    setup.airFilter = ui->cmbAF->currentText().toStdString();
    setup.airboxDrilled = ui->chkDrilled->isChecked();
    setup.snorkels = CheckedOf<Snorkels>(ui->Option6);
    setup.needles = CheckedOf<Needles>(ui->Option2);
    setup.pilotJets = CheckedOf<PilotJets>(ui->Option3);
    setup.needleShims = CheckedOf<NeedleShims>(ui->Option4);
    setup.elevation = CheckedOf<Elevation>(ui->Option5);
    return setup;
}

void frmCalculator::forward(const FormOutcome& outcome, const QString& about) {
    showForm();
    if (!outcome.announcement.empty()) announcer->announce(FromUtf8(outcome.announcement), about);
}

// Writes only what differs, so that a control the user is in keeps its cursor and selection
// and a reader hears no change that is none.
void frmCalculator::showForm() {
    if (const QString result = FromUtf8(calculatorForm.result()); ui->txtJets->text() != result)
        ui->txtJets->setText(result);
    if (const QString breakdown = FromUtf8(calculatorForm.breakdownText()); ui->txtJets->toolTip() != breakdown)
        ui->txtJets->setToolTip(breakdown);
    for (const auto& [buttons, group] : groups())
        if (const int id = static_cast<int>(calculatorForm.choice(group)); buttons->checkedId() != id)
            buttons->button(id)->setChecked(true);
    if (ui->chkDrilled->isChecked() != calculatorForm.setup().airboxDrilled)
        ui->chkDrilled->setChecked(calculatorForm.setup().airboxDrilled);
}

void frmCalculator::unload() {
    // Queued: a close handled while the window is still being shown comes before the event
    // loop runs, and a direct quit() would be lost there, leaving the program running unseen.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void frmCalculator::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}
