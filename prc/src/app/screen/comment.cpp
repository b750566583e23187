// The on-screen keyboard (form 21): the memory comment, or a unit name of
// five cells (see comment.h).

#include "comment.h"

namespace {
const int COMMENT_CELLS = 20, UNIT_NAME_CELLS = 5;
}

void COMMENT::init(QString t) { text.Set(t, COMMENT_CELLS); }

void COMMENT::init(QString name, char) { text.Set(name, UNIT_NAME_CELLS); }

QString COMMENT::FlagExec() { return text.Text(); }
