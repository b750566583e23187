#pragma once
// The setup forms kept as goldens: every page a user can reach of each form,
// opened in its container from a mirror set up for the form, as the screen
// shows it.

#include <QString>

class MainWindow;

struct FormShot {
    const char *name;      // file name prefix
    unsigned char form;    // the form's number
    short slot;            // the slot it is opened for
    void (*set)();         // the units and settings it is opened with
    // The mode that lays tab pages over the form's one page (null: none):
    // entered with true for those pages, left with false for the first.
    void (*over)(MainWindow &m, bool on) = nullptr;
};

extern const FormShot FORM_SHOTS[];
extern const int FORM_SHOT_COUNT;

// Opens the form of `shot` on a zero mirror with the shot's settings; the
// number of its pages (0 when it did not open).
int OpenFormShot(MainWindow &m, const FormShot &shot);

// Shows page `page` of the open form (its tabs' page; the one page of a form
// without tabs, then the pages its mode lays over it); the file name of its
// picture.
QString ShowFormPage(MainWindow &m, const FormShot &shot, int page);
