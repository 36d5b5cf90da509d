#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Only what is missing is installed; apt-get runs as root, through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev
  # Qt's own dialogs and buttons in the chosen language
  qt6-translations-l10n
  libsqlite3-dev sqlite3 python3
  libjsoncpp-dev
  libuemf-dev libemf2svg-dev poppler-utils
  libjpeg62-turbo-dev desktop-file-utils
  fonts-liberation2 fonts-dejavu-core
  # re-rendering the pictures from their SVG sources (the render.sh scripts)
  librsvg2-bin
  # the salted slow digests of stored passwords
  libsodium-dev
  # word-processor documents (.docx): the zip container and the template parser
  libzip-dev libxml2-dev
  # spreadsheets (.xlsx): written with libxlsxwriter, read with libzip and libxml2
  libxlsxwriter-dev
  # the real-window test: an X server without a screen, X input and the window
  # tree and the clipboard from outside, screen pictures; Qt's own dialogs in the
  # user's language; the keyboard's layouts (a Russian one beside the English)
  xvfb xdotool x11-utils xclip imagemagick qt6-translations-l10n x11-xkb-utils
  # a window manager for the cases that need one (activation, stacking)
  openbox
  # CAD drawings: DXF writing, and reading and rendering them in the tests
  libdxflib-dev python3-ezdxf python3-matplotlib
  # an independent reader that opens the documents and drawings the tests write
  libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-draw-nogui
  # the desktops the tests run under besides C: German and Russian (decimal comma)
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: every package is installed"
fi

# The German and Russian locales, for the tests that run the program as on
# such a desktop.
wanted_locales=(de_DE.UTF-8 ru_RU.UTF-8)
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
generate=()
for l in "${wanted_locales[@]}"; do
  short=$(echo "${l/UTF-8/utf8}" | tr 'A-Z' 'a-z')
  grep -qx "$short" <<<"$have" || generate+=("$l")
done
if ((${#generate[@]})); then
  echo "setup: generating the locales ${generate[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  for l in "${generate[@]}"; do
    "${sudo[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" locale-gen
fi
