// Iso-temperature ticks of the CIE graticule's colour-temperature locus:
// the two ends of each tick in CIE 1931 x and y, and its label in 100 K.

#include "QD_ScaleData.h"

const double cieTempScaleA[CIE_TEMP_SCALE_COUNT][2] = {
    {0.259529, 0.22577},  {0.271895, 0.242043}, {0.29577, 0.270059}, {0.317662, 0.291937}, {0.341558, 0.311966},
    {0.367636, 0.329533}, {0.399779, 0.345326}, {0.442233, 0.356556}, {0.484318, 0.356904},
};
const double cieTempScaleB[CIE_TEMP_SCALE_COUNT][2] = {
    {0.224459, 0.251377}, {0.239758, 0.274716}, {0.272779, 0.319115}, {0.308707, 0.359774}, {0.349273, 0.397962},
    {0.39571, 0.433},     {0.451841, 0.463727}, {0.518367, 0.481633}, {0.552435, 0.447565},
};
const char *const cieTempScaleLabel[CIE_TEMP_SCALE_COUNT] = {"1000", "200", "93", "65", "50", "40", "32", "25", "20"};
