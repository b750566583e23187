#pragma once
// The transport stream of the MPEG tests on the bridge simulator: ffmpeg's
// two programmes (1: H.264 with AC-3 on PMT 0x1000, 2: MPEG-2 video with
// MPEG-1 audio on PMT 0x1001) behind a PAT of our own that names NIT PID 16,
// with a NIT, a CAT and a BIT added.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "mpeg_sections.h"

namespace mpeg_sections {

// One packet of a section shorter than 184 bytes.
inline Bytes packet(uint16_t pid, const Bytes &sec)
{
    Bytes p(188, 0xFF);
    p[0] = 0x47;
    p[1] = (uint8_t)(0x40 | pid >> 8);
    p[2] = (uint8_t)pid;
    p[3] = 0x10;
    p[4] = 0;
    std::copy(sec.begin(), sec.end(), p.begin() + 5);
    return p;
}
inline uint16_t pid_of(const uint8_t *p) { return (uint16_t)((p[1] & 0x1F) << 8 | p[2]); }

// The stream into `stream` and the file `dir`/two.ts; false when ffmpeg fails.
inline bool make_two_programme_ts(const std::string &dir, Bytes &stream, std::string &path)
{
    const std::string raw = dir + "/ffmpeg.ts";
    const std::string cmd =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=176x144:rate=25 "
        "-f lavfi -i sine=frequency=1000:sample_rate=48000 -map 0:v -map 1:a -map 0:v -map 1:a "
        "-c:v:0 libx264 -c:a:0 ac3 -c:v:1 mpeg2video -c:a:1 mp2 -program program_num=1:st=0:st=1 "
        "-program program_num=2:st=2:st=3 -t 1 -f mpegts " + raw;
    if (std::system(cmd.c_str()) != 0)
        return false;
    std::ifstream in(raw, std::ios::binary);
    const Bytes ff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes nit_body = {0xF0, 0x00, 0xF0, 0x06, 0x00, 0x01, 0x7F, 0xE0, 0xF0, 0x00};
    const Bytes pat = section(0x00, 0x0001, {0x00, 0x00, 0xE0, 0x10, 0x00, 0x01, 0xF0, 0x00, 0x00, 0x02, 0xF0, 0x01});
    stream.clear();
    for (const Bytes &p : {packet(0, pat), packet(16, section(0x40, 0x7FE0, nit_body)),
                           packet(1, section(0x01, 0xFFFF, {0x09, 0x04, 0x00, 0x01, 0xE3, 0x00})),
                           packet(36, section(0xC4, 0x7FE0, {0xF0, 0x00, 0x40, 0xF0, 0x00}))})
        stream.insert(stream.end(), p.begin(), p.end());
    for (size_t i = 0; i + 188 <= ff.size(); i += 188)
        if (pid_of(&ff[i]) != 0)
            stream.insert(stream.end(), ff.begin() + (long)i, ff.begin() + (long)i + 188);
    path = dir + "/two.ts";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(stream.data()), (long)stream.size());
    return true;
}

}  // namespace mpeg_sections
