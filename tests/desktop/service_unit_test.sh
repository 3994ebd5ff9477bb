#!/usr/bin/env bash
# The score server's systemd unit, checked offline (no running systemd is needed): it loads
# without a warning, and its sandbox keeps the exposure that `systemd-analyze security` rates
# at 2.0 or below, with the protections an internet-facing service should have in place.
#
#   service_unit_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"

unit=$work/tessellix-scored.service
# The unit as installed, but starting the server of this build folder: verify checks that the
# program exists.
sed "s#^ExecStart=[^ ]*/tessellix-scored #ExecStart=$build/tessellix-scored #" \
  "$build/desktop/tessellix-scored.service" >"$unit"
check "the unit starts the built server" grep -q "^ExecStart=$build/tessellix-scored " "$unit"

cd "$work" || exit 1
systemd-analyze verify "$unit" >verify.log 2>&1
verified=$?
check "systemd-analyze verify succeeds" test $verified -eq 0
check "systemd-analyze verify has nothing to say" test ! -s verify.log

# --threshold counts in tenths: 20 is an overall exposure of 2.0.
systemd-analyze security --offline=yes --threshold=20 "$unit" >security.log 2>&1
rated=$?
exposure=$(grep -o 'exposure level[^:]*: [0-9.]*' security.log)
check "exposure at most 2.0 ($exposure)" test $rated -eq 0
# Limits that security does not rate.
for setting in MemoryMax TasksMax; do
  check "$setting is set" grep -q "^$setting=" "$unit"
done
for rated in 'SystemCallFilter=~@' ProtectClock= ProtectHostname= ProtectKernelLogs= \
  RestrictNamespaces= UMask=; do
  check "security rates $rated as safe" bash -c "! grep -q '^✗ $rated' security.log"
done
finish
