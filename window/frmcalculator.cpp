#include "window/frmcalculator.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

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

void SelectFirst(const QButtonGroup* group) {
    group->button(0)->setChecked(true);
}

template <class Row, std::size_t N>
QStringList ListTexts(const std::array<Row, N>& rows) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(N));
    for (const Row& row : rows) texts << QString::fromUtf8(row.text);
    return texts;
}

}  // namespace

// Windows keeps a fixed size only for a window with a dialog frame; other systems ignore the hint.
frmCalculator::frmCalculator(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmCalculator>()) {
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
    announcer->setAccessibleName(ui->lblJets->text());  // what the number it tells is

    connect(ui->cmdCalculate, &QPushButton::clicked, this, &frmCalculator::calculate);
    connect(ui->cmdReset, &QPushButton::clicked, this, &frmCalculator::reset);
    // textEdited, unlike the combo's own signals, fires for the user's edits only: not for a
    // choice from the list, nor for text the program sets.
    connect(ui->cmbPipes->lineEdit(), &QLineEdit::textEdited, this, &frmCalculator::pipesEdited);

    ui->cmdCalculate->setFocus();
    load();
}

frmCalculator::~frmCalculator() = default;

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

void frmCalculator::load() {
    JetBreakdown base;
    base.base = kBaseJetSize;
    showBreakdown(base, {});
}

void frmCalculator::calculate() {
    const JetSetup setup = readSetup();
    const JetBreakdown breakdown = ExplainMainJet(setup);
    if (breakdown.forceStockCondition) SelectFirst(ui->Option1);
    showBreakdown(breakdown, setup);
    announcer->announce(ui->txtJets->text());
}

void frmCalculator::reset() {
    load();
    for (const QButtonGroup* group : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->Option5, ui->Option6})
        SelectFirst(group);
    ui->chkDrilled->setChecked(false);
    announcer->announce(ui->txtJets->text());
}

void frmCalculator::pipesEdited() {
    SelectFirst(ui->Option1);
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

void frmCalculator::showBreakdown(const JetBreakdown& breakdown, const JetSetup& setup) {
    const QString total = formatSize(breakdown.Total());
    ui->txtJets->setText(total);

    // Each line at its stage's place, so that a list not counted stands where its step would.
    std::vector<std::pair<Stage, QString>> lines;
    for (const JetStep& step : std::span(breakdown.steps).first(breakdown.stepCount)) {
        const QString sign = step.adjustment > 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
        const QString amount = sign + formatSize(std::fabs(step.adjustment));
        const QString caption = QString::fromUtf8(step.caption);
        const QString title = stageTitle(step.stage);
        lines.emplace_back(step.stage, title.isEmpty() ? tr("%1 %2").arg(caption, amount)
                                                       : tr("%1: %2 %3").arg(title, caption, amount));
    }
    for (const JetNotCounted& list : std::span(breakdown.notCounted).first(breakdown.notCountedCount))
        lines.emplace_back(list.list, notCountedLine(list, setup));
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QStringList text{tr("Base %1").arg(formatSize(breakdown.base))};
    for (const auto& line : lines) text << line.second;
    if (!lines.empty()) text << tr("Total %1").arg(total);
    ui->txtJets->setToolTip(text.join(QLatin1Char('\n')));
}

QString frmCalculator::notCountedLine(const JetNotCounted& list, const JetSetup& setup) const {
    const std::string& typed = list.list == Stage::Pipes ? setup.pipes : setup.airFilter;
    // A pasted essay would fill the screen; the start of it tells which text was meant.
    const QString shown = fontMetrics().elidedText(QString::fromStdString(typed), Qt::ElideRight, 200);
    const QString title = stageTitle(list.list);
    QString line = typed.empty() ? tr("%1: none chosen, adds nothing").arg(title)
                                 : tr("%1: \u201c%2\u201d is not in the list and adds nothing").arg(title, shown);
    QStringList dependents;
    for (const Stage stage : list.dependents) {
        const QString dependent = stageTitle(stage);
        dependents << (dependent.isEmpty() ? ui->chkDrilled->text() : dependent);
    }
    if (!dependents.isEmpty()) line = tr("%1; not counted: %2").arg(line, dependents.join(tr(", ")));
    return line;
}

QString frmCalculator::stageTitle(Stage stage) const {
    switch (stage) {
    case Stage::Pipes: return ui->lblPipes->text();
    case Stage::Baffles: return ui->FraGuts->title();
    case Stage::AirFilter: return ui->lblAirFilter->text();
    case Stage::AirboxDrilled: return {};  // its caption says it all
    case Stage::Snorkels: return ui->frmSnorkels->title();
    case Stage::Needles: return ui->fraNeedles->title();
    case Stage::PilotJets: return ui->fraPilots->title();
    case Stage::NeedleShims: return ui->fraShims->title();
    case Stage::Elevation: return ui->fraElevation->title().simplified();
    }
    return {};
}

QString frmCalculator::formatSize(double size) const {
    return QString::fromStdString(FormatJetSize(size, QLocale::system().decimalPoint().toStdString()));
}
