#pragma once
// What ImageMagick makes of a picture file, for the capture tests.

#include <cstdio>
#include <string>

// "W H R,G,B": the picture's size and its pixel (px, py) counted from the top.
inline std::string magick(const std::string &path, int px, int py)
{
    const std::string at = "p{" + std::to_string(px) + "," + std::to_string(py) + "}";
    const std::string cmd = "convert " + path + " -format '%w %h %[fx:int(255*" + at + ".r+0.5)],%[fx:int(255*" +
                            at + ".g+0.5)],%[fx:int(255*" + at + ".b+0.5)]' info: 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return "no convert";
    std::string out;
    char b[256];
    while (fgets(b, sizeof b, p))
        out += b;
    pclose(p);
    return out;
}
