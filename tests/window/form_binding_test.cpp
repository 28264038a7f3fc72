// The window as the view of the form: the Designer form's own captions are the form's words,
// and whatever sets a control, the form holds what it shows.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <string_view>

#include "form/calculator_form.h"
#include "form/words.h"
#include "rules/vocabulary.h"
#include "user.h"
#include "window_fixture.h"
#include "ui_frmcalculator.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class FormBindingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDialogLook(); }
    void designerCaptionsAreTheFormsWords();
    void controlsSetByTheProgramReachTheForm();
};

// The .ui as Designer shows it, before the window puts the vocabulary's captions and entries
// in: a copy it keeps of the words must be the form's.
void FormBindingTest::designerCaptionsAreTheFormsWords() {
    QWidget designed;
    Ui::frmCalculator ui;
    ui.setupUi(&designed);
    QCOMPARE(designed.windowTitle(), FromUtf8(kWindowTitle));
    const std::pair<QLabel*, std::string_view> labels[] = {{ui.lblDirections, kDirections},
                                                           {ui.lblPipes, kPipesLabel},
                                                           {ui.lblAirFilter, kAirFilterLabel},
                                                           {ui.lblJets, kResultLabel}};
    for (const auto& [label, text] : labels) QCOMPARE(label->text(), FromUtf8(text));
    const std::pair<QGroupBox*, FormGroup> frames[] = {
        {ui.FraGuts, FormGroup::PipeCondition},  {ui.fraNeedles, FormGroup::Needles},
        {ui.fraPilots, FormGroup::PilotJets},    {ui.fraShims, FormGroup::NeedleShims},
        {ui.fraElevation, FormGroup::Elevation}, {ui.frmSnorkels, FormGroup::Snorkels}};
    for (const auto& [frame, group] : frames) QCOMPARE(frame->title(), FromUtf8(GroupTitle(group)));
    QCOMPARE(ui.cmdReset->text(), FromUtf8(kResetCaption));
    QCOMPARE(ui.cmdCalculate->text(), FromUtf8(kCalculateCaption));

    // The choices' captions and the lists' entries are the vocabulary's; where the .ui has one,
    // it is the same.
    const auto sameOrNone = [](const QString& caption, std::string_view vocabulary) {
        return caption.isEmpty() || caption == FromUtf8(vocabulary);
    };
    QVERIFY(sameOrNone(ui.chkDrilled->text(), kAirboxDrilled.caption));
    for (const auto& [frame, group] : frames) {
        const QList<QAbstractButton*> buttons = frame->findChildren<QAbstractButton*>();
        QCOMPARE(static_cast<std::size_t>(buttons.size()), GroupChoices(group).size());
        for (const QAbstractButton* button : buttons) {
            const auto index = button->objectName().section(QLatin1Char('_'), 1).toUInt();
            QVERIFY2(sameOrNone(button->text(), GroupChoices(group)[index].caption), qPrintable(button->objectName()));
        }
    }
    for (QComboBox* box : {ui.cmbPipes, ui.cmbAF}) QCOMPARE(box->count(), 0);
}

// Text the program sets and buttons it checks are no user events, yet Calculate counts them as
// it counted what the controls showed: the form follows the controls whatever changed them.
void FormBindingTest::controlsSetByTheProgramReachTheForm() {
    std::unique_ptr<frmCalculator> window;
    ShowFreshWindow(window);
    auto* pipes = Control<QComboBox>(*window, "cmbPipes");
    Option(*window, 1, 2)->setChecked(true);
    pipes->setCurrentIndex(1);
    Control<QComboBox>(*window, "cmbAF")->setEditText(QStringLiteral("K&N Pods"));
    Control<QAbstractButton>(*window, "chkDrilled")->setChecked(true);
    Option(*window, 2, 1)->setChecked(true);
    Option(*window, 5, 4)->setChecked(true);
    QCOMPARE(window->form().setup(), window->readSetup());
    QCOMPARE(window->form().choice(FormGroup::PipeCondition), 2U);  // set, not typed: no Stock

    pipes->setEditText(QStringLiteral("K\u00e4se & Co"));
    QCOMPARE(window->form().setup().pipes, std::string("K\xc3\xa4se & Co"));
    QCOMPARE(window->form().setup(), window->readSetup());

    Control<QLineEdit>(*window, "txtJets")->setText(QStringLiteral("999"));
    QCOMPARE(window->form().result(), std::string("999"));

    Click(Control<QAbstractButton>(*window, "cmdCalculate"));
    QCOMPARE(Result(*window), QStringLiteral("145.5"));  // 120 +30 -2.5 -2; the name adds nothing
    QCOMPARE(Control<QLineEdit>(*window, "txtJets")->toolTip(), QString::fromStdString(window->form().breakdownText()));
}

QTEST_MAIN(FormBindingTest)
#include "form_binding_test.moc"
