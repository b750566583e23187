#pragma once
// The message box: one text in one colour in a bordered box, closed by its
// own timer, by the first key press, or at the event loop's first pass.

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QFrame;
class QLabel;

class DIALOG : public QDialog {
    Q_OBJECT

public:
    DIALOG(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    virtual void write(QString text, QColor colour);
    QString text() const;
    QColor colour() const;

    QFrame *frame15;
    QLabel *textLabel1;

    // A box that waits for a key takes the keyboard as it is shown, so that
    // the key reaches it wherever the pointer is, and hands it back to its
    // earlier holder as it closes or is replaced.
    void takeKeyboard();
    void giveKeyboardBack();

signals:
    // A key the box took from the panel (a modifier alone is none), which
    // therefore did nothing; the Qt key value.
    void keyHeld(int key);

public slots:
    // -1: no timer, the first key closes the box; -2: a timer of 0 ms;
    // any other value a single-shot timer of that many ms, which closes it.
    virtual void initDialog(int time);

protected slots:
    virtual void languageChange();

private slots:
    // The timer's expiry: stops it and rejects the box.
    virtual void safetyExec();
    // Closes the box in the key mode at the first key (a modifier alone is
    // not one); no key goes further in any mode.
    void keyPressEvent(QKeyEvent *e) override;

private:
    int closeMode = 0;
    bool holdsKeyboard = false;
    QPointer<QWidget> earlierGrabber, earlierActive;
};

// The timer of the most recently started box (null once that box is gone).
extern QPointer<QTimer> safety_timer;
