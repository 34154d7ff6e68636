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
    # Errors and warnings fail the check (as in `make package`); pedantic notes do not.
    appstreamcli validate --no-net --explain "$packaging/org.keylume.Keylume.metainfo.xml" || status=1
else
    echo "appstreamcli is not installed: skipped"
fi
exit $status
