#!/usr/bin/env bash
# Builds the Debian package with scripts/package and checks it: the files it
# holds, their modes, the dependencies found from the shared libraries, and
# that lintian reports no error.
#   check-package.sh WORK_DIR VERSION
# Exits 77 (skipped) only when a tool that it needs is missing.
set -euo pipefail
work="$1" version="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"

for tool in cmake cpack ninja dpkg-deb dpkg-shlibdeps dpkg-buildflags file gzip lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

fail() { echo "FAILED: $*"; exit 1; }

deb="$("$root/scripts/package" "$work/build")" || fail "scripts/package did not make the package"
echo "package: $deb"
case "$(basename "$deb")" in
  "vostatcp_${version}_$(dpkg --print-architecture).deb") ;;
  *) fail "unexpected package file name $(basename "$deb")" ;;
esac

id=com.tarnholm.vostatcp
expected=(
  ./usr/bin/vosta-backup
  ./usr/bin/vosta-controller-sim
  ./usr/bin/vosta-replay
  ./usr/share/doc/vostatcp/changelog.gz
  ./usr/share/doc/vostatcp/copyright
  ./usr/share/icons/hicolor/128x128/apps/"$id.png"
  ./usr/share/icons/hicolor/48x48/apps/"$id.png"
  ./usr/share/icons/hicolor/scalable/apps/"$id.svg"
  ./usr/lib/systemd/user/vostatcp-backup-failed.service
  ./usr/lib/systemd/user/vostatcp-backup.service
  ./usr/lib/systemd/user/vostatcp-backup.timer
  ./usr/share/lintian/overrides/vostatcp
  ./usr/share/man/man1/vosta-backup.1.gz
  ./usr/share/man/man1/vosta-controller-sim.1.gz
  ./usr/share/man/man1/vosta-replay.1.gz
  ./usr/share/vostatcp/VOSTATCPE.HLP
  ./usr/share/vostatcp/VOSTATCPJ.HLP
  ./usr/bin/vostatcp
  ./usr/share/applications/"$id.desktop"
  ./usr/share/metainfo/"$id.metainfo.xml"
  ./usr/share/man/man1/vostatcp.1.gz
)

# Every file of the package with its mode, directories left out.
listing="$(dpkg-deb -c "$deb")"
actual="$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$actual" != "$wanted" ]; then
  echo "the package's files differ from the expected ones (< expected, > in the package):"
  diff <(echo "$wanted") <(echo "$actual") || true
  fail "file list"
fi
bad_modes="$(awk '$1 !~ /^d/ {
    want = ($6 ~ /^\.\/usr\/bin\//) ? "-rwxr-xr-x" : "-rw-r--r--"
    if ($1 != want || $2 != "root/root") print $1, $2, $6
  }' <<<"$listing")"
[ -z "$bad_modes" ] || fail "files with the wrong mode or owner: $bad_modes"

# Help > Contents falls back on the package's help files: the window program
# names their folder.
unpacked="$work/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
grep -q -a -F /usr/share/vostatcp "$unpacked/usr/bin/vostatcp" ||
  fail "vostatcp does not name /usr/share/vostatcp for its help files"

# The dependencies come from dpkg-shlibdeps: the C++ runtime, and Qt's
# widgets library for the window program.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q 'libstdc++6' <<<"$depends" || fail "no libstdc++6 among the dependencies"
grep -q 'libqt6widgets6' <<<"$depends" || fail "no libqt6widgets6 among the dependencies"
grep -q 'qt6-qpa-plugins' <<<"$depends" || fail "no qt6-qpa-plugins among the dependencies"
grep -q 'qt6-translations-l10n' <<<"$depends" || fail "no qt6-translations-l10n among the dependencies"

# lintian exits non-zero on any error; warnings and notes are shown.
if ! lintian --fail-on error --info "$deb" 2> >(grep -v 'root privileges' >&2); then
  fail "lintian reports errors"
fi
echo "package checked: ${#expected[@]} files, lintian without errors"
