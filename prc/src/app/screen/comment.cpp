// The on-screen keyboard (form 21): the memory comment, or a unit name of
// five cells. Until its keys are built the text is the one it was given.

#include "comment.h"

namespace {
const int UNIT_NAME_CELLS = 5;
}

void COMMENT::init(QString t) { text = t; }

void COMMENT::init(QString name, char) { text = name.left(UNIT_NAME_CELLS); }

QString COMMENT::FlagExec() { return text; }
