// The MPEG PID selection and error setup form (form 27) of one input slot.
// Until its pages are built it only remembers its slot and the error-setup
// choices.

#include "mpeg_pid.h"

void MPEG_PID::FlagInit(T_MPEG_CONFIG, short s) { slot = s; }

void MPEG_PID::showErrorSetupTab(T_MPEG_CONFIG config)
{
    errorSetup = config;
    errorTabShown = true;
}

T_MPEG_CONFIG MPEG_PID::FlagExec(T_MPEG_CONFIG config) const
{
    for (const MpegErrorSetting &e : MPEG_ERROR_SETTINGS)
        config.*e.member = errorSetup.*e.member;
    return config;
}

std::vector<std::string> mpegPidTreeLog;
static void record_tree(const char *what, short slot) { mpegPidTreeLog.push_back(std::string(what) + " " + std::to_string(slot)); }
void MpegPidSelectDecodePmt(short slot) { record_tree("MpegPidSelectDecodePmt", slot); }
void MpegPidSelectDecodeVideo(short slot) { record_tree("MpegPidSelectDecodeVideo", slot); }
void MpegPidSelectDecodeAudio(short slot) { record_tree("MpegPidSelectDecodeAudio", slot); }
