#pragma once
// The MPEG PID selection and error setup form (form 27) of one input slot.
// Its canvas shows the slot's PID tree (QD_TaskMpegSub.cpp); until its pages
// are built its error-setup tab is a record that stands for the tab's
// controls.

#include <string>
#include <vector>

#include "setup_form.h"
#include "last_memory.h"
#include "tpaint.h"

class QFrame;

// The transport-stream error settings of the error-setup tab, in the order
// they are sent.
struct MpegErrorSetting {
    unsigned short id;
    int16_t T_MPEG_CONFIG::*member;
};
inline const MpegErrorSetting MPEG_ERROR_SETTINGS[] = {
    {623, &T_MPEG_CONFIG::syncByteError}, {624, &T_MPEG_CONFIG::continuityError}, {625, &T_MPEG_CONFIG::patError},
    {626, &T_MPEG_CONFIG::patErrorCycle}, {627, &T_MPEG_CONFIG::pmtError},        {628, &T_MPEG_CONFIG::pmtErrorCycle},
    {629, &T_MPEG_CONFIG::pidError},      {630, &T_MPEG_CONFIG::pidErrorCycle},   {631, &T_MPEG_CONFIG::transportError},
    {632, &T_MPEG_CONFIG::crcError},      {633, &T_MPEG_CONFIG::pcrError},        {634, &T_MPEG_CONFIG::pcrErrorCycle},
    {635, &T_MPEG_CONFIG::pcrAccuracyError}, {636, &T_MPEG_CONFIG::ptsError},     {637, &T_MPEG_CONFIG::ptsCycle},
    {638, &T_MPEG_CONFIG::catError},      {639, &T_MPEG_CONFIG::catCycle},        {642, &T_MPEG_CONFIG::isdbtError},
};

class MPEG_PID : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_MPEG_CONFIG config, short slot);
    short GetTagData() const { return slot; }
    // The error-setup tab, initialised from the record; hidden again.
    void showErrorSetupTab(T_MPEG_CONFIG config);
    void hideErrorSetupTab() { errorTabShown = false; }
    bool errorSetupTabShown() const { return errorTabShown; }
    // The record with the tab's choices written into its error members.
    T_MPEG_CONFIG FlagExec(T_MPEG_CONFIG config) const;

    T_MPEG_CONFIG errorSetup{};  // the tab's controls
    QFrame *baseFrame = nullptr;  // the canvas
    TPaint canvas;                // draws the PID tree on the canvas

private:
    short slot = 0;
    bool errorTabShown = false;
};

// Whether the PID-select cursor of the tree steps in semi-automatic search
// (SEMIAUTO ON of the active window's slot).
bool isMpegSemiAutoSearch();
