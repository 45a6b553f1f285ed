#!/usr/bin/env bash
# Checks the data that desktops and the help window read: the desktop entry
# (desktop-file-validate, and started as a desktop starts it), the AppStream
# metainfo (appstreamcli validate, as a software centre reads it), and the
# help files, which must be code page 932 text that the help window can
# convert.
#   check-desktop-data.sh DATA_DIR APP_ID
# Exits 77 (skipped) only when a tool that it needs is missing.
set -euo pipefail
data="$1" id="$2"

for tool in desktop-file-validate appstreamcli iconv gio; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

status=0
fail() { echo "FAILED: $*"; status=1; }

desktop-file-validate "$data/desktop/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$data/desktop/$id.metainfo.xml" || fail "metainfo"

# The entry started as a desktop starts it (gio reads Exec as GLib's
# desktops do), in a home of its own whose name has a blank, with a stand-in
# vostatcp first in PATH that notes its folder and that folder's mode: it
# starts in ~/VostaTCP, made at the first start with mode 0700, and there
# again at the next; nothing else lands in the home folder (gio keeps its
# cache elsewhere).
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
home="$scratch/home folder"
mkdir -p "$scratch/bin" "$home"
cat >"$scratch/bin/vostatcp" <<'STAND_IN'
#!/bin/sh
printf '%s %s\n' "$(stat -c %a .)" "$(pwd)" >>"$HOME/started"
STAND_IN
chmod +x "$scratch/bin/vostatcp"
for start in 1 2; do
  HOME="$home" XDG_CACHE_HOME="$scratch/cache" PATH="$scratch/bin:$PATH" timeout 20 gio launch "$data/desktop/$id.desktop" ||
    fail "gio could not start the desktop entry"
  for _ in $(seq 100); do
    [ -f "$home/started" ] && [ "$(wc -l <"$home/started")" -ge "$start" ] && break
    sleep 0.1
  done
done
expected_starts="$(printf '700 %s\n700 %s' "$home/VostaTCP" "$home/VostaTCP")"
[ "$(cat "$home/started" 2>/dev/null)" = "$expected_starts" ] ||
  fail "the desktop entry does not start vostatcp in ~/VostaTCP of mode 0700: $(cat "$home/started" 2>/dev/null)"
in_home="$(find "$home" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')"
[ "$in_home" = "VostaTCP started " ] || fail "the home folder holds $in_home"
grep -qx "Icon=$id" "$data/desktop/$id.desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$data/desktop/$id.metainfo.xml" ||
  fail "the metainfo names another desktop entry"

japanese=""
for help in VOSTATCPE.HLP VOSTATCPJ.HLP; do
  file="$data/help/$help"
  if ! text="$(iconv -f CP932 -t UTF-8 "$file")"; then
    fail "$help is not code page 932 text"
    continue
  fi
  [ "$help" != VOSTATCPJ.HLP ] || japanese=$text
  # 80 columns: a double-byte character takes two, as in the terminal's grid.
  long="$(LC_ALL=C awk 'length($0) > 80 { print FILENAME ":" FNR }' "$file")"
  [ -z "$long" ] || fail "$help has lines wider than 80 columns: $long"
  if LC_ALL=C grep -q $'\r' "$file"; then fail "$help has CR bytes: its lines end in LF alone"; fi
  [ -n "$text" ] || fail "$help is empty"
done
# The Japanese file holds Japanese: a file saved as UTF-8 by mistake fails
# the conversion above or shows here as bytes of no code page 932 text.
# Matched in the converted text, not in a pipe into grep -q: grep stops
# reading at the first match, and iconv, still writing, then dies of
# SIGPIPE, which pipefail reports as a failure.
[[ "$japanese" == *ヘルプ* ]] || fail "VOSTATCPJ.HLP holds no Japanese heading"
exit $status
