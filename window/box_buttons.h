#pragma once

// Option buttons and check boxes that answer a click anywhere in their box, as classic
// dialogs' do; Qt's answer only on the indicator and the caption's text, so a click in the
// box beside a short caption, or at the middle of the box a screen reader reports, is lost.
// The form promotes its radio buttons and its check box to these.

#include <QCheckBox>
#include <QRadioButton>

namespace tunewell {

class BoxRadioButton : public QRadioButton {
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override;
};

class BoxCheckBox : public QCheckBox {
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace tunewell
