#!/usr/bin/env bash
# Checks the nightly backup's systemd user units as systemd reads them: every
# key known, the calendar valid, the program of ExecStart there (the one just
# built stands in for the installed one), and the timer naming the service.
#   check-systemd-units.sh UNIT_DIR BACKUP_BINARY
# Exits 77 (skipped) when systemd-analyze is missing.
set -euo pipefail
units="$1" binary="$2"
command -v systemd-analyze >/dev/null || { echo "SKIPPED: systemd-analyze is missing (scripts/setup installs systemd)"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$units/vostatcp-backup.service" "$units/vostatcp-backup.timer" "$units/vostatcp-backup-failed.service" "$work/"
grep -q '^ExecStart=vosta-backup ' "$work/vostatcp-backup.service" || fail "ExecStart does not run vosta-backup by name"
sed -i "s|^ExecStart=vosta-backup |ExecStart=$binary |" "$work/vostatcp-backup.service"

# systemd-analyze says nothing about units it finds right.
report="$(cd "$work" && systemd-analyze verify --man=no vostatcp-backup.timer vostatcp-backup.service \
  vostatcp-backup-failed.service 2>&1)" ||
  fail "systemd-analyze verify: $report"
[ -z "$report" ] || fail "systemd-analyze verify: $report"

calendar="$(sed -n 's/^OnCalendar=//p' "$work/vostatcp-backup.timer")"
systemd-analyze calendar "$calendar" >/dev/null || fail "OnCalendar=$calendar is no calendar event"
grep -q '^WantedBy=timers.target$' "$work/vostatcp-backup.timer" || fail "the timer is not wanted by timers.target"
# The timer is enabled by the user, never by the package: the service has no [Install].
if grep -q '^\[Install\]' "$work/vostatcp-backup.service"; then fail "the service can be enabled by itself"; fi
# A failed night is heard of: the service names the unit that tells it, and that one is there.
failed="$(sed -n 's/^OnFailure=//p' "$work/vostatcp-backup.service")"
[ "$failed" = vostatcp-backup-failed.service ] || fail "the service has no OnFailure=vostatcp-backup-failed.service"
grep -q '^ExecStart=' "$work/$failed" || fail "$failed runs nothing"
# The history keeps every version: no --keep that would be ignored.
if grep -q -- '--keep' "$work/vostatcp-backup.service"; then fail "the service still passes --keep"; fi
echo "units checked: vostatcp-backup.timer ($calendar), vostatcp-backup.service and $failed"
