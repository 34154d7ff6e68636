#!/bin/sh
# The desktop entry and the AppStream metainfo pass their validators.
set -eu
packaging=$1
status=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$packaging/keylume.desktop" || status=1
else
    echo "desktop-file-validate is not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
    # Warnings (such as a component id without a domain) do not fail the check.
    appstreamcli validate --no-net --pedantic --explain "$packaging/keylume.metainfo.xml" >/tmp/keylume-appstream.$$ 2>&1 || true
    if grep -q '^E:' /tmp/keylume-appstream.$$; then cat /tmp/keylume-appstream.$$; status=1; fi
    rm -f /tmp/keylume-appstream.$$
else
    echo "appstreamcli is not installed: skipped"
fi
exit $status
