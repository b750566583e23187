#!/bin/bash
# Makes the web page's stand-in status pictures in OUT_DIR: a small JPEG for
# every picture code of each model's set ("kt3470_11.jpg", "kt6210_c0.jpg",
# ...), each a flat colour of its own so that a test can tell any two apart
# by their bytes.
#
#   gen_web_pictures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
codes=(10 11 12 13 14 20 21 22 23 30 31 40 41 50 51 60 61 62 63 64 70 71 80 81
       90 91 92 93 94 95 96 97 a0 a1 a2 a3 a4 a5 a6 b0 b1 b2)
n=0
for set in kt3470 kt6210; do
  list=("${codes[@]}")
  [ "$set" = kt3470 ] || list+=(c0 c1 d0)
  for code in "${list[@]}"; do
    n=$((n + 1))
    convert -size 32x24 "xc:rgb($((n * 37 % 256)),$((n * 91 % 256)),$((n * 53 % 256)))" "$out/${set}_$code.jpg"
  done
done
