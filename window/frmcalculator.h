#pragma once

// The calculator window: the Qt view of the calculator form (form/calculator_form.h). Each
// control's change goes to the form as its event; the window then shows what the form holds
// (the result with its breakdown as the tooltip, the checked choices, the check box) and has
// the announcer tell what the form asks to be told. Calculate, Reset, the pipe edit and every
// word of the breakdown are the form's; cutting a long name to the window's font is the
// window's, the one part that needs a font.

#include <QWidget>

#include <array>
#include <memory>
#include <utility>

#include "form/calculator_form.h"
#include "rules/jet_rules.h"

class QButtonGroup;
class QCloseEvent;

namespace tunewell {
class Announcer;
}

namespace Ui {
class frmCalculator;
}

class frmCalculator : public QWidget {
    Q_OBJECT

public:
    explicit frmCalculator(QWidget* parent = nullptr);
    ~frmCalculator() override;

    // What the controls show, read from them; the form's setup is what counts, and the two
    // are kept equal.
    tunewell::JetSetup readSetup() const;
    const tunewell::CalculatorForm& form() const noexcept { return calculatorForm; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<std::pair<QButtonGroup*, tunewell::FormGroup>, 6> groups() const;  // Option1 to Option6
    void bindControls();
    // about: what the announcement tells of, if it does not say so itself (Announcer::announce).
    void forward(const tunewell::FormOutcome& outcome, const QString& about = {});
    void showForm();
    void unload();

    std::unique_ptr<Ui::frmCalculator> ui;
    tunewell::CalculatorForm calculatorForm;
    tunewell::Announcer* announcer;  // a child: the window owns it
};
