#pragma once
// The message box form: one text in one colour, closed by its own timer or,
// in the key mode, by the next key press.

#include <QDialog>

class QLabel;
class QTimer;

class DIALOG : public QDialog {
    Q_OBJECT

public:
    DIALOG(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags = {});

    void write(const QString &text, const QColor &colour);
    // -1: closed by the next key press; -2: a timer of 0 ms; any other value a
    // timer of that many milliseconds, whose expiry closes the box.
    void initDialog(int time);
    // The timer's expiry: stops it and closes the box.
    void safetyExec();
    QString text() const;
    QColor colour() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QLabel *label;
    QTimer *timer;
    int mode = 0;
};
