// The caption-log timecode form off screen: knob edits of the start and end
// time codes against a frame-count model of the 4-second and midnight
// rules, the fixed cases at its edges, the margins and the trigger states.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "cs_timecode.h"

namespace {

// The model: time codes as frame counts at 30 frames per second.
const int FRAMES_PER_DAY = 24 * 108000, FOUR_SECONDS = 120;
int Frames(const short *t) { return t[0] * 108000 + t[1] * 1800 + t[2] * 30 + t[3]; }
void Fields(int frames, short *t)
{
    t[0] = short(frames / 108000);
    t[1] = short(frames / 1800 % 60);
    t[2] = short(frames / 30 % 60);
    t[3] = short(frames % 30);
}

T_PIC_CONFIG Record(short trigger, std::array<short, 4> start, std::array<short, 4> end, short front = 10,
                    short rear = 10)
{
    return {trigger, start[0], start[1], start[2], start[3], end[0], end[1], end[2], end[3], front, rear};
}

class TimecodeForm : public ::testing::Test {
protected:
    // A fresh form; the last one hidden before it goes, so that a value
    // field loses the focus while the form is whole.
    void SetUp() override
    {
        TearDown();
        form = std::make_unique<CS_TIMECODE>();
    }
    void TearDown() override
    {
        if (form)
            form->hide();
        form.reset();
    }
    void Open(const T_PIC_CONFIG &c, short source = 1)
    {
        form->FlagInit(c, source, 2);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::array<QLineEdit *, 10> Edits() const
    {
        return {form->lineTriggerStart_Hour, form->lineTriggerStart_Min, form->lineTriggerStart_Sec,
                form->lineTriggerStart_Frame, form->lineTriggerEnd_Hour, form->lineTriggerEnd_Min,
                form->lineTriggerEnd_Sec, form->lineTriggerEnd_Frame, form->lineTrigger_Front,
                form->lineTrigger_Rear};
    }
    // A knob turn on field i (edit index): focused, selected, stepped.
    void Turn(int i, short delta)
    {
        Edits()[i]->setFocus();
        form->SlotSelect();
        ASSERT_EQ(form->getSelect(), i);
        form->setData(delta);
    }
    // The ten values as FlagExec returns them, start h m s f, end h m s f.
    std::array<short, 10> Values()
    {
        const T_PIC_CONFIG c = form->FlagExec(T_PIC_CONFIG{});
        return {c.picCsTriggerStartHour, c.picCsTriggerStartMin, c.picCsTriggerStartSec, c.picCsTriggerStartFrame,
                c.picCsTriggerEndHour,   c.picCsTriggerEndMin,   c.picCsTriggerEndSec,   c.picCsTriggerEndFrame,
                c.picCsTriggerFront,     c.picCsTriggerRear};
    }
    std::string Shown(int first, int n)
    {
        std::string out;
        for (int i = first; i < first + n; i++)
            out += (i > first ? " " : "") + Edits()[i]->text().toStdString();
        return out;
    }

    std::unique_ptr<CS_TIMECODE> form;
};

const int FIELD_MAX[8] = {23, 59, 59, 29, 23, 59, 59, 29};

// Random start and end edits, from records spread over the day and close
// to midnight, each compared with the model: a start edit that leaves no
// 4 s before midnight is refused, one that comes within 4 s of the end
// pushes the end to start + 4 s; an end edit within 4 s of the start is
// refused. Every edit shows what is stored.
TEST_F(TimecodeForm, EditsFollowTheFrameCountModel)
{
    std::mt19937 random(8211);
    int accepted = 0, refused = 0, pushed = 0;
    for (int round = 0; round < 40; round++) {
        SetUp();
        const int last = FRAMES_PER_DAY - 1;
        const int lo = round % 2 ? last - 900 : 0;
        const int s = std::uniform_int_distribution<int>(lo, last - FOUR_SECONDS)(random);
        const int e = std::uniform_int_distribution<int>(s + FOUR_SECONDS, std::min(last, s + 4000))(random);
        short model[8];
        Fields(s, model);
        Fields(e, model + 4);
        Open(Record(2, {model[0], model[1], model[2], model[3]}, {model[4], model[5], model[6], model[7]}));
        for (int step = 0; step < 40; step++) {
            const int i = std::uniform_int_distribution<int>(0, 7)(random);
            const short delta = short(std::uniform_int_distribution<int>(-6, 6)(random) * (step % 7 == 0 ? 9 : 1));
            short next[8];
            std::copy(model, model + 8, next);
            next[i] = short(std::clamp(model[i] + delta, 0, FIELD_MAX[i]));
            if (i < 4) {
                const int start = Frames(next);
                if (start + FOUR_SECONDS > last) {
                    std::copy(model, model + 8, next);
                    refused++;
                } else if (Frames(next + 4) < start + FOUR_SECONDS) {
                    Fields(start + FOUR_SECONDS, next + 4);
                    pushed++;
                } else {
                    accepted++;
                }
            } else if (Frames(next + 4) - FOUR_SECONDS < Frames(next)) {
                std::copy(model, model + 8, next);
                refused++;
            } else {
                accepted++;
            }
            std::copy(next, next + 8, model);
            Turn(i, delta);
            const std::array<short, 10> v = Values();
            for (int k = 0; k < 8; k++) {
                ASSERT_EQ(v[k], model[k]) << "round " << round << " step " << step << " field " << i << " delta "
                                          << delta << " value " << k;
                ASSERT_EQ(Edits()[k]->text(), QString::number(model[k]));
            }
            ASSERT_GE(Frames(model + 4) - Frames(model), FOUR_SECONDS);
        }
    }
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 10);
    EXPECT_GT(pushed, 10);
}

// The edges: the end pushed ahead of an edited start, the last start
// refusing a later second, frames stopping at 29, the end refusing to come
// within 4 s of the start or before midnight, and a stored start later than
// the last one, which an edit brings to 23:59:55:29 with the end at
// 23:59:59:29.
TEST_F(TimecodeForm, EditsAtTheEdges)
{
    struct Case {
        T_PIC_CONFIG stored;
        int field;
        short delta;
        const char *start, *end;
    };
    const Case cases[] = {
        {Record(2, {10, 0, 0, 0}, {10, 0, 10, 0}), 2, 8, "10 0 8 0", "10 0 12 0"},
        {Record(2, {23, 59, 55, 29}, {23, 59, 59, 29}), 2, 1, "23 59 55 29", "23 59 59 29"},
        {Record(2, {22, 59, 58, 0}, {23, 0, 5, 0}), 0, 1, "22 59 58 0", "23 0 5 0"},
        {Record(2, {10, 0, 0, 29}, {10, 0, 10, 0}), 3, 1, "10 0 0 29", "10 0 10 0"},
        {Record(2, {10, 0, 0, 0}, {10, 0, 4, 0}), 7, -1, "10 0 0 0", "10 0 4 0"},
        {Record(2, {10, 0, 0, 0}, {10, 0, 4, 0}), 6, -1, "10 0 0 0", "10 0 4 0"},
        {Record(2, {0, 0, 0, 0}, {0, 0, 0, 0}), 7, 1, "0 0 0 0", "0 0 0 0"},
        {Record(2, {0, 0, 0, 0}, {0, 0, 0, 0}), 0, 1, "1 0 0 0", "1 0 4 0"},
        {Record(2, {10, 0, 0, 0}, {10, 0, 1, 0}), 0, 0, "10 0 0 0", "10 0 4 0"},
        {Record(2, {10, 0, 0, 0}, {10, 0, 1, 0}), 4, 0, "10 0 0 0", "10 0 1 0"},
        {Record(2, {23, 59, 58, 0}, {23, 59, 58, 10}), 3, 1, "23 59 55 29", "23 59 59 29"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.end);
        SetUp();
        Open(c.stored);
        Turn(c.field, c.delta);
        EXPECT_EQ(Shown(0, 4), c.start);
        EXPECT_EQ(Shown(4, 4), c.end);
        const std::array<short, 10> v = Values();
        EXPECT_EQ(QString("%1 %2 %3 %4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).toStdString(), c.start);
        EXPECT_EQ(QString("%1 %2 %3 %4").arg(v[4]).arg(v[5]).arg(v[6]).arg(v[7]).toStdString(), c.end);
    }
}

// Front and Rear step by 0.5 s from 0.5 to 2.0 s; a stored value is shown
// as it is until edited.
TEST_F(TimecodeForm, MarginsStepByHalfSeconds)
{
    struct Case {
        short stored, delta;
        const char *opened, *turned;
        short returned;
    };
    const Case cases[] = {{5, -1, "0.5", "0.5", 5},  {20, 1, "2.0", "2.0", 20}, {0, -1, "0.0", "0.5", 5},
                          {0, 1, "0.0", "0.5", 5},   {3, 0, "0.3", "0.5", 5},   {10, 2, "1.0", "2.0", 20},
                          {15, -3, "1.5", "0.5", 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Open(Record(2, {10, 0, 0, 0}, {11, 0, 0, 0}, c.stored, 3));
        EXPECT_EQ(form->lineTrigger_Front->text(), c.opened);
        EXPECT_EQ(form->lineTrigger_Rear->text(), "0.3");
        Turn(8, c.delta);
        EXPECT_EQ(form->lineTrigger_Front->text(), c.turned);
        EXPECT_EQ(Values()[8], c.returned);
        EXPECT_EQ(Values()[9], 3);
    }
}

// The trigger states: the edits only for Timecode on a signal time code;
// the notes for Remote and for Timecode on "Real Time"; a code outside the
// choices checks nothing, leaves the designer note and comes back.
TEST_F(TimecodeForm, TriggerStates)
{
    const char *const designer = "In SDI GENERAL SEUP , please\nConfire an item of Time Code\nIsn't Real Time.";
    const char *const sdi = "In SDI GENERAL SETUP, please\nconfirm an item of Time Code\nisn't Real Time.";
    const char *const remote =
        "In PLATFORM REMOTE SETUP, please\nconfirm an item of Remote Select\nis Recall and Loudness.";
    struct Case {
        short trigger, source;
        bool off, remoteBox, time, enabled;
        const char *note;
        short returned;
    };
    const Case cases[] = {
        {0, 1, true, false, false, false, nullptr, 0}, {1, 1, false, true, false, false, remote, 1},
        {2, 1, false, false, true, true, nullptr, 2},  {2, 0, false, false, true, false, sdi, 2},
        {3, 1, false, false, false, true, designer, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.trigger) + " source " + std::to_string(c.source));
        SetUp();
        Open(Record(c.trigger, {10, 0, 0, 0}, {11, 0, 0, 0}), c.source);
        EXPECT_TRUE(form->checkTrigger_Remote->isHidden());
        EXPECT_EQ(form->checkTrigger_Off->isChecked(), c.off);
        EXPECT_EQ(form->checkTrigger_Remote->isChecked(), c.remoteBox);
        EXPECT_EQ(form->checkTrigger_Time->isChecked(), c.time);
        for (QLineEdit *e : Edits())
            EXPECT_EQ(e->isEnabled(), c.enabled) << e->objectName().toStdString();
        EXPECT_EQ(form->textLabel_trigger_message->isHidden(), c.note == nullptr);
        if (c.note) {
            EXPECT_EQ(form->textLabel_trigger_message->text(), c.note);
        }
        T_PIC_CONFIG in{};
        in.picCsTrigger = 7;
        EXPECT_EQ(form->FlagExec(in).picCsTrigger, c.trigger == 3 ? 7 : c.returned);
        EXPECT_EQ(form->FlagExec(Record(c.trigger, {}, {})).picCsTrigger, c.returned);
    }

    // OFF and Timecode by click; the focus starts on OFF with no field
    // selected.
    SetUp();
    Open(Record(0, {10, 0, 0, 0}, {11, 0, 0, 0}), 1);
    EXPECT_EQ(form->getSelect(), SetupForm::NO_FIELD);
    EXPECT_EQ(form->focusWidget(), form->checkTrigger_Off);
    QTest::mouseClick(form->checkTrigger_Time, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(form->lineTriggerStart_Hour->isEnabled());
    EXPECT_EQ(form->FlagExec(T_PIC_CONFIG{}).picCsTrigger, 2);
    QTest::mouseClick(form->checkTrigger_Off, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(form->lineTriggerStart_Hour->isEnabled());
    EXPECT_TRUE(form->textLabel_trigger_message->isHidden());
    EXPECT_EQ(form->FlagExec(T_PIC_CONFIG{}).picCsTrigger, 0);
    EXPECT_EQ(form->tabMaster->tabText(0), "TIMECODE SETTING");
}

} // namespace
