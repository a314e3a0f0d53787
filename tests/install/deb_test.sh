#!/usr/bin/env bash
# Packs the build with `cpack -G DEB`, checks that the package holds the
# program, its manual page, copyright file, changelog and systemd units under
# /usr, that systemd-analyze (where it is installed) verifies the units, that
# lintian (where it is installed) finds no error or warning in it, that each
# library it depends on is named with the least version its program needs,
# and runs the packed program on a small board; the package, its manual page
# and its changelog must carry VERSION. Exits 77 (skipped) where Debian's
# dpkg-deb is missing.
# Usage: deb_test.sh CPACK BUILD_DIR VERSION [ARCHITECTURE]
# ARCHITECTURE, the package's Debian architecture, is the host's unless the
# build is for another.
set -euo pipefail

cpack=$1
build=$2
version=$3
source "$(dirname "$0")/board.sh"

if ! command -v dpkg-deb > /dev/null; then
  echo "SKIP: dpkg-deb is not installed (it comes with dpkg on Debian)"
  exit 77
fi

architecture=${4:-$(dpkg --print-architecture)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" \
    > "$scratch/cpack.txt" 2>&1; then
  echo "FAIL: cpack -G DEB failed:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
packages=("$scratch"/out/vextrel_*.deb)
if [ ! -f "${packages[0]}" ]; then
  echo "FAIL: cpack made no vextrel_*.deb; it said:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
package=${packages[0]}

dpkg-deb -c "$package" > "$scratch/contents.txt"
for file in ./usr/bin/vextrel ./usr/share/man/man1/vextrel.1.gz \
    ./usr/share/doc/vextrel/copyright ./usr/share/doc/vextrel/changelog.gz \
    ./usr/lib/systemd/system/vextrel@.service \
    ./usr/lib/systemd/system/vextrel@.path \
    ./usr/lib/systemd/system/vextrel@.timer \
    ./usr/lib/sysusers.d/vextrel.conf; do
  if ! awk '{ print $6 }' "$scratch/contents.txt" | grep -qxF "$file"; then
    echo "FAIL: the package does not hold $file; it holds:" >&2
    cat "$scratch/contents.txt" >&2
    exit 1
  fi
done

for field in Package Version Section Architecture Maintainer; do
  echo "$field: $(dpkg-deb -f "$package" "$field")"
done
if [ "$(dpkg-deb -f "$package" Package)" != vextrel ]; then
  echo "FAIL: the package is not named vextrel" >&2
  exit 1
fi
if [ "$(dpkg-deb -f "$package" Architecture)" != "$architecture" ]; then
  echo "FAIL: the package is not for $architecture" >&2
  exit 1
fi
if [ "$(dpkg-deb -f "$package" Version)" != "$version" ]; then
  echo "FAIL: the package is not of version $version" >&2
  exit 1
fi
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
if [ -z "$depends" ]; then
  echo "FAIL: the package names no dependencies" >&2
  exit 1
fi
# Each library at the version its program needs, so that the package does
# not install where the program cannot start; the sanitizers' runtimes of a
# sanitized build, whose Debian packages give no versions, aside.
sanitized=no
IFS=, read -r -a entries <<< "$depends"
for entry in "${entries[@]}"; do
  if [[ $entry =~ ^\ ?lib(a|ub|t|l|hwa)san[0-9]+$ ]]; then
    sanitized=yes
    continue
  fi
  if ! [[ $entry =~ ^\ ?[a-z0-9][a-z0-9+.-]*\ \(\>=\ [0-9][0-9a-z.+~-]*\)$ ]]; then
    echo "FAIL: the dependency \"$entry\" names no least version" >&2
    exit 1
  fi
done

dpkg-deb -x "$package" "$scratch/root"
entry=$(gzip -dc "$scratch/root/usr/share/doc/vextrel/changelog.gz" | head -n 1)
if [ "$entry" != "vextrel ($version) unstable; urgency=medium" ]; then
  echo "FAIL: the changelog's newest entry is not for $version: $entry" >&2
  exit 1
fi
trailer=$(gzip -dc "$scratch/root/usr/share/doc/vextrel/changelog.gz" |
  grep -m 1 '^ -- ')
if [[ $trailer != " -- $(dpkg-deb -f "$package" Maintainer)  "* ]]; then
  echo "FAIL: the changelog is not signed by the maintainer: $trailer" >&2
  exit 1
fi

# lintian's errors and warnings fail the package; its notes are shown.
if command -v lintian > /dev/null; then
  status=0
  lintian --fail-on error,warning --display-info --tag-display-limit 0 \
    "$package" > "$scratch/lintian.txt" 2>&1 || status=$?
  grep -v '^running with root privileges' "$scratch/lintian.txt" || true
  if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian found errors or warnings in $(basename "$package")" >&2
    exit 1
  fi
  echo "lintian: no error or warning"
else
  echo "lintian is not installed: the package is not checked by it"
fi

page_title=$(gzip -dc "$scratch/root/usr/share/man/man1/vextrel.1.gz" | head -n 1)
if [[ $page_title != *"\"Vextrel $version\""* ]]; then
  echo "FAIL: the manual page is not of version $version: $page_title" >&2
  exit 1
fi

# The systemd units, made for a board in /srv/bbs, verify against the packed
# program and manual page without a word: systemd-analyze reports a key it
# does not know or a value it cannot parse, and still exits 0.
if command -v systemd-analyze > /dev/null; then
  units="$scratch/root/usr/lib/systemd/system"
  mkdir -p "$scratch/root/srv/bbs"
  instances=()
  for kind in service path timer; do
    cp "$units/vextrel@.$kind" "$units/vextrel@srv-bbs.$kind"
    instances+=("vextrel@srv-bbs.$kind")
  done
  # The targets the units are ordered against, from the host.
  for target in /lib/systemd/system/*.target /usr/lib/systemd/system/*.target; do
    [ -e "$target" ] || continue
    [ -e "$units/$(basename "$target")" ] || cp "$target" "$units/"
  done
  status=0
  (cd "$units" && MANPATH="$scratch/root/usr/share/man" \
    systemd-analyze verify --root="$scratch/root" "${instances[@]}") \
    > "$scratch/verify.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || [ -s "$scratch/verify.txt" ]; then
    echo "FAIL: systemd-analyze verify found fault with the units:" >&2
    cat "$scratch/verify.txt" >&2
    exit 1
  fi
  echo "systemd-analyze verify: the units of a board in /srv/bbs are sound"
  # The service's sandbox, by systemd's own measure: an exposure of 1.0 at
  # most, of 10 for a service without any.
  status=0
  (cd "$units" && systemd-analyze security --offline=yes --root="$scratch/root" \
    --threshold=10 vextrel@srv-bbs.service) > "$scratch/security.txt" 2>&1 ||
    status=$?
  grep -F 'Overall exposure level' "$scratch/security.txt" || true
  if [ "$status" -ne 0 ]; then
    echo "FAIL: the service is exposed more than its sandbox allows:" >&2
    grep -F '✗' "$scratch/security.txt" >&2 || cat "$scratch/security.txt" >&2
    exit 1
  fi
else
  echo "systemd-analyze is not installed: the units are not verified"
fi

# A cross build's dependencies are worked out from the program's symbol
# versions; on the host's own program that gives what dpkg-shlibdeps gives
# (a sanitized build's runtimes aside, which no cross build has).
if [ "$architecture" = "$(dpkg --print-architecture)" ] &&
    [ "$sanitized" = no ] && command -v dpkg-shlibdeps > /dev/null; then
  worked_out=$("$(dirname "$0")/../../packaging/library-depends.sh" \
    "$scratch/root/usr/bin/vextrel" "$architecture")
  if [ "$worked_out" != "$depends" ]; then
    echo "FAIL: packaging/library-depends.sh gives \"$worked_out\"," \
      "dpkg-shlibdeps \"$depends\"" >&2
    exit 1
  fi
fi

mkdir "$scratch/board"
make_board "$scratch/board"
check_run_on_board "$scratch/root/usr/bin/vextrel" "$scratch/board"
echo "$(basename "$package") holds the program, its manual page, copyright and changelog"
