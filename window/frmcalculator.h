#pragma once

// The calculator window. Data flows one way through it: the controls are the only state;
// a press of Calculate reads them into a JetSetup (readSetup), hands that to the rules and
// writes the rules' answer back (the result box, and "Stock" in the pipe-condition group when
// the rules ask for it). Reset and a pipe edit change controls only. The rules never see a
// widget, and no handler reads a control except through readSetup.

#include <QWidget>

#include <memory>

#include "rules/jet_rules.h"

class QAbstractButton;
class QButtonGroup;
class QCloseEvent;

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
    void showBreakdown(const tunewell::JetBreakdown& breakdown);
    QString stageTitle(tunewell::Stage stage) const;
    QString formatSize(double size) const;

    std::unique_ptr<Ui::frmCalculator> ui;
};
