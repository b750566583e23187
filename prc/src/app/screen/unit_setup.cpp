// The setup form of one SDI input unit (form 15). Until its pages are
// built it shows the link settings as knob-editable value fields.

#include "unit_setup.h"

void UNIT_SETUP::FlagInit_Sdi(T_SDI_CONFIG config, short s, short, unsigned short, unsigned short, short, short,
                              short, short)
{
    record = config;
    slot = s;
    AddValueField(&record.linkFormat, 258);
    AddValueField(&record.manualFormat, 259);
    AddValueField(&record.dualLinkSystem, 262);
    AddValueField(&record.linkType, 265);
    AddValueField(&record.infoTimeCode, 303);
}

T_SDI_CONFIG UNIT_SETUP::FlagExec_Sdi(T_SDI_CONFIG config)
{
    T_SDI_CONFIG result = record;
    result.errLvlArea = config.errLvlArea;
    result.errLvlDuration = config.errLvlDuration;
    result.calSetPos = config.calSetPos;
    result.s3gChBakup = config.s3gChBakup;
    return result;
}
