#!/usr/bin/env bash
# Builds the Debian packages qurel-interview-assistant and qurel-local-service into build/packages
# (the interface must be built: make package does it), then checks them as Debian's archive would.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/packages
rm -rf "$out" debian/qurel-interview-assistant debian/qurel-local-service debian/.debhelper \
  debian/files debian/*.substvars debian/debhelper-build-stamp
mkdir -p "$out"

dpkg-checkbuilddeps
# dpkg-buildpackage would also clean and build a source package; the tree's build is make's.
debian/rules build
debian/rules binary

app=$(ls "$out"/qurel-interview-assistant_*.deb)
service=$(ls "$out"/qurel-local-service_*.deb)

check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$app" "$check"
desktop-file-validate "$check"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
# Errors fail the build; warnings are printed for the record.
lintian --fail-on error "$app" "$service"
echo "package: $(basename "$app") $(basename "$service") in $out"
