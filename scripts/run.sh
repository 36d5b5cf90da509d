#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts the program on its demo
# project. Without a display the program runs offscreen: it writes pictures of
# its main window, of the piping page before and after the calculation and of
# the calculation result window and says where, and the drafting program writes the demo's
# piping and wiring drawings (DXF, the piping drawing also as PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
program=build/bin/Selection
project=build/bin/Projects/Demo.vrf
args=("$@")
if ((${#args[@]} == 0)) && [[ -f "$project" ]]; then args=("$project"); fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  picture="$PWD/build/Selection-main-window.png"
  echo "run: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set);"
  echo "run: starting the program offscreen and writing pictures of its main window, its piping page"
  echo "run: (Selection-main-window-piping.png, -piping-sizes.png) and its calculation result (-result.png)."
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$PWD/build/xdg/runtime}"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  if [[ -f "$project" ]]; then
    drawings="$PWD/build/drawings"
    rm -rf "$drawings" && mkdir -p "$drawings" && cp "$project" "$drawings/Demo.vrf"
    piping="$drawings/demo_System1_piping diagram"
    if DRAWMILL_SMOKE="$drawings/chooser.png" build/bin/Drawmill "$drawings/Demo.vrf" >/dev/null &&
       /usr/bin/python3 -m ezdxf pillow "$piping.dxf" -o "$piping.png" -b FFFFFF >/dev/null; then
      echo "run: the drafting program wrote $piping.dxf"
      echo "run:   and $drawings/demo_System1_wiring diagram.dxf; the piping drawing as $piping.png"
    else
      echo "run: the drafting program's drawings of the demo project could not be written"
    fi
  fi
  exec "$program" --smoke "$picture" "${args[@]}"
fi
exec "$program" "${args[@]}"
