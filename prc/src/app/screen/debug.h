#pragma once
// The debug page (setup form 13): the engineering readout of the SDI units'
// cable-length calibration for the input slot of the active window, both
// links of one signal class (HD or SD): the stored calibration, the working
// calibration being captured, the live indicator and temperature, the four
// calibration status flags and the format warning. It is read-only: it
// takes no keys and returns nothing; its callers hand it copies of the
// calibration record and the texts to show.

#include <QWidget>

#include "calib_data.h"

class QLabel;

class DEBUG : public QWidget {
    Q_OBJECT
public:
    explicit DEBUG(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    enum { ROWS = 13, COLUMNS = 5 };
    enum Column { TITLE, STORED_A, STORED_B, WORKING_A, WORKING_B };

public slots:
    virtual void init();
    virtual void setHdTitle();
    virtual void setSdTitle();
    virtual void setHd(short slot, T_DEBUG record);
    virtual void setSd(short slot, T_DEBUG record);
    virtual void setHdTemp(short slot, T_DEBUG record);
    virtual void setSdTemp(short slot, T_DEBUG record);
    virtual void setTextA_Hd(short flag);
    virtual void setTextB_Hd(short flag);
    virtual void setTextA_Sd(short flag);
    virtual void setTextB_Sd(short flag);
    virtual void setTextFormat(QString text);
    virtual void languageChange();
    virtual QString returnChar(short value);

private:
    void setLinks(bool sd, bool working, short slot, const T_DEBUG &record);
    void setTitles(bool sd);
    void put(QLabel *label, const QString &text);

    QLabel *table[COLUMNS][ROWS] = {};
    QLabel *statusA_Hd = nullptr, *statusB_Hd = nullptr, *statusA_Sd = nullptr, *statusB_Sd = nullptr,
           *statusFormat = nullptr;
};
