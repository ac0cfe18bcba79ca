#!/usr/bin/env bash
# The packaged programs, unpacked into a temporary root, run from there:
#   package_starts_test.sh <deb> <version>
# Every program's libraries resolve; region-preview evaluates the main window's outline;
# vextal starts under a private Xvfb (own HOME, XDG folders and ODBC files), shows its
# window, the window carries the application icon, and its class is the one the menu
# entry names.
set -euo pipefail
. "$(dirname "$0")/package_session.sh"
package_begin "$1" "$2" Xvfb xdotool xwininfo xprop ldd

for program in "$root"/usr/bin/*; do
  missing=$(ldd "$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$(basename "$program"): $missing"
done

rects=$("$root/usr/bin/region-preview" --rects 'U0,0,W,H,5,5') || fail "region-preview failed"
[ "$(echo "$rects" | head -n 1)" = "1 0 359 1" ] && [ "$(echo "$rects" | tail -n 1)" = "1 118 359 119" ] ||
  fail "region-preview printed: $rects"

# The e2e session's private X server, home and ODBC files, and its window wait.
package_root=$root
trap - EXIT
. "$(dirname "$0")/../e2e/e2e_session.sh"
e2e_begin package
trap 'e2e_cleanup; rm -rf "$package_root"' EXIT
e2e_xvfb

vextal=$package_root/usr/bin/vextal
start_vextal
kill -0 "$app_pid" 2>/dev/null || fail "vextal ended"
xwininfo -id "$main" | grep -q 'Map State: IsViewable' || fail "the main window is not viewable"
read -r w h < <(xwininfo -id "$main" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
[ "$w $h" = "360 119" ] || fail "the main window is $w x $h"
# The desktop ties the window to its menu entry (and so to the theme's icon) by WM_CLASS.
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$package_root/usr/share/applications/vextal.desktop")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
  fail "the window's class '$wm_class' is not the menu entry's StartupWMClass '$startup_class'"
sizes=$(e2e_icon_sizes "$main")
[ "$sizes" = "16 32 48 64 128" ] || fail "the main window's icon sizes: '$sizes'"
echo "the packaged vextal shows its ${w}x$h window, icon sizes $sizes"
