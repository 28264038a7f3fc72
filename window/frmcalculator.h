#pragma once

// The calculator window. Data flows one way through it: the controls are the only state;
// a press of Calculate reads the user's choices into a JetSetup (readSetup, the only reader
// of them), hands that to the rules and writes the rules' answer back: the result box with
// its tooltip breakdown, and "Stock" in the pipe-condition group when the rules ask for it.
// The breakdown names each step by the caption of the label or frame it came from, read from
// the form, and says which list text the rules did not count and what that left out. Reset
// and a pipe edit change controls only. The rules never see a widget.

#include <QWidget>

#include <memory>

#include "rules/jet_rules.h"

class QAbstractButton;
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

    tunewell::JetSetup readSetup() const;

private slots:
    void load();
    void calculate();
    void reset();
    void pipesEdited();
    void unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showBreakdown(const tunewell::JetBreakdown& breakdown, const tunewell::JetSetup& setup);
    QString notCountedLine(const tunewell::JetNotCounted& list, const tunewell::JetSetup& setup) const;
    QString stageTitle(tunewell::Stage stage) const;
    QString formatSize(double size) const;

    std::unique_ptr<Ui::frmCalculator> ui;
    tunewell::Announcer* announcer;  // a child: the window owns it
};
