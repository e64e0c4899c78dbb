#!/usr/bin/env bash
# Fails when a game or engine source uses something a phone build cannot have: X11, GLX, Wayland or
# Win32 headers and calls, desktop-GL-only headers and functions, or SDL's native window handles.
# Usage: tools/check-portable.sh [FOLDER...]   (default: every game and engine folder)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
  for f in engine core config save economy meta scene ui services app; do
    [ -d "$f" ] && folders+=("$f")
  done
fi

forbidden=(
  '#[[:space:]]*include[[:space:]]*[<"](X11/|GL/glx|GL/gl\.h|GL/glu\.h|GL/glew\.h|glad/|wayland-|gtk/|gdk/|windows\.h|SDL_syswm\.h)'
  '\b(glX[A-Z][A-Za-z]*|XOpenDisplay|XCreateWindow|wl_display_connect|wglGetProcAddress)[[:space:]]*\('
  '"(glX[A-Za-z]*|glBegin|glEnd|glPolygonMode|glGetTexImage|glClearDepth|glDrawBuffer|glMapBuffer)"'
  '\b(glBegin|glEnd|glPolygonMode|glGetTexImage)[[:space:]]*\('
)

found=0
for pattern in "${forbidden[@]}"; do
  if grep -rnE --include='*.cpp' --include='*.c' --include='*.h' --include='*.hpp' "$pattern" "${folders[@]}"; then
    found=1
  fi
done
if [ $found -ne 0 ]; then
  echo "check-portable: the lines above use desktop-only headers or calls (see docs/android.md)" >&2
  exit 1
fi
echo "check-portable: ${folders[*]} clean"
