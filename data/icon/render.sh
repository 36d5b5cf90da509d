#!/bin/sh
# Renders the suite's program icon vrf.ico from vrf.svg (needs rsvg-convert
# from librsvg2-bin): 16 and 32 pixel PNG images in one icon file.
set -e
cd "$(dirname "$0")"
rsvg-convert vrf.svg -w 16 -h 16 -o vrf-16.png
rsvg-convert vrf.svg -w 32 -h 32 -o vrf-32.png
python3 - <<'PY'
import struct
images = [open(name, 'rb').read() for name in ('vrf-16.png', 'vrf-32.png')]
sizes = (16, 32)
header = struct.pack('<HHH', 0, 1, len(images))
offset = 6 + 16 * len(images)
entries, data = b'', b''
for size, png in zip(sizes, images):
    entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(png), offset + len(data))
    data += png
open('vrf.ico', 'wb').write(header + entries + data)
PY
rm -f vrf-16.png vrf-32.png
