#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose mouse pointer is the one its layout declares.
// QPlainTextEdit shows its viewport's pointer, which it sets itself; the
// declared one is passed on to the viewport.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent *event) override;
};
