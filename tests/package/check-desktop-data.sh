#!/usr/bin/env bash
# Checks the data that desktops and the help window read: the desktop entry
# (desktop-file-validate), the AppStream metainfo (appstreamcli validate,
# as a software centre reads it), and the help files, which must be code
# page 932 text that the help window can convert.
#   check-desktop-data.sh DATA_DIR APP_ID
# Exits 77 (skipped) only when a tool that it needs is missing.
set -euo pipefail
data="$1" id="$2"

for tool in desktop-file-validate appstreamcli iconv; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

status=0
fail() { echo "FAILED: $*"; status=1; }

desktop-file-validate "$data/desktop/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$data/desktop/$id.metainfo.xml" || fail "metainfo"
grep -qx "Exec=vostatcp" "$data/desktop/$id.desktop" || fail "the desktop entry does not start vostatcp"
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
