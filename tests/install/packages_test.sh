#!/usr/bin/env bash
# The test command's install step, scripts/install-packages.sh, on a made-up
# list of packages with dpkg-query, apt-get, id and sudo replaced by stand-ins
# that log their calls: what it installs, through what, and what it prints
# where it cannot install. Also checks that the real list holds only
# package names.
# Usage: packages_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

if sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$source_dir/scripts/packages.txt" |
    grep -vxE '[a-z0-9][a-z0-9+.-]+'; then
  echo "FAIL: scripts/packages.txt holds the lines above, which name no package" >&2
  failed=1
fi

# A copy of the script beside a list of three packages.
mkdir "$scratch/scripts"
cp "$source_dir/scripts/install-packages.sh" "$scratch/scripts/"
printf '%s\n' "# what the tests need" alpha "beta  # a comment" "" " gamma" \
  > "$scratch/scripts/packages.txt"

# The tools the script may use from the host.
mkdir "$scratch/host"
for tool in bash sed env cat dirname; do
  ln -s "$(command -v "$tool")" "$scratch/host/$tool"
done

# Stand-ins. STUB_INSTALLED names the installed packages, STUB_UID the user,
# STUB_APT_STATUS apt-get's exit status; every call is logged to $log.
log="$scratch/calls.log"
make_stubs() {  # directory, then the stand-ins to leave out
  local dir=$1 tool
  shift
  mkdir "$dir"
  cat > "$dir/dpkg-query" <<'STUB'
#!/bin/sh
for name in $STUB_INSTALLED; do
  if [ "$name" = "$3" ]; then printf 'install ok installed'; exit 0; fi
done
echo "dpkg-query: no packages found matching $3" >&2
exit 1
STUB
  cat > "$dir/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >> "$STUB_LOG"
exit "${STUB_APT_STATUS:-0}"
STUB
  printf '#!/bin/sh\necho "$STUB_UID"\n' > "$dir/id"
  printf '#!/bin/sh\necho "sudo" >> "$STUB_LOG"\nexec "$@"\n' > "$dir/sudo"
  chmod +x "$dir"/*
  for tool in "$@"; do rm "$dir/$tool"; done
}
make_stubs "$scratch/debian"
make_stubs "$scratch/debian-without-sudo" sudo
make_stubs "$scratch/other" dpkg-query apt-get

# label | stand-ins | installed | uid | apt-get status | exit status |
# calls logged (";" between lines) | text the output must hold | arguments
cases=(
  "all installed|debian|alpha beta gamma|1000|0|0||"
  "root installs the missing ones|debian|beta|0|0|0|apt-get update -qq (DEBIAN_FRONTEND=noninteractive);apt-get install -y -qq alpha gamma (DEBIAN_FRONTEND=noninteractive)|Installing alpha gamma"
  "a user installs through sudo|debian|alpha gamma|1000|0|0|sudo;apt-get update -qq (DEBIAN_FRONTEND=noninteractive);sudo;apt-get install -y -qq beta (DEBIAN_FRONTEND=noninteractive)|Installing beta"
  "a user without sudo is told the command|debian-without-sudo|alpha|1000|0|1||apt-get update && apt-get install -y beta gamma"
  "a failed install fails|debian|alpha beta|0|100|100|apt-get update -qq (DEBIAN_FRONTEND=noninteractive)|Installing gamma"
  "not Debian is told the command|other||0|0|1||apt-get install -y alpha beta gamma"
  "packages named as arguments, not the list|debian|beta|0|0|0|apt-get update -qq (DEBIAN_FRONTEND=noninteractive);apt-get install -y -qq delta (DEBIAN_FRONTEND=noninteractive)|Installing delta|beta delta"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r label stubs installed uid apt_status want_status want_calls \
    want_text arguments <<< "$entry"
  read -r -a arguments <<< "$arguments"
  rm -f "$log"
  touch "$log"
  status=0
  output=$(env -i PATH="$scratch/$stubs:$scratch/host" STUB_LOG="$log" \
    STUB_INSTALLED="$installed" STUB_UID="$uid" STUB_APT_STATUS="$apt_status" \
    "$scratch/host/bash" "$scratch/scripts/install-packages.sh" \
    "${arguments[@]}" 2>&1) ||
    status=$?
  calls=$(paste -sd ';' "$log")
  problem=""
  [ "$status" = "$want_status" ] ||
    problem+=" exit status $status, not $want_status;"
  [ "$calls" = "$want_calls" ] || problem+=" calls [$calls], not [$want_calls];"
  if [ -z "$want_text" ]; then
    [ -z "$output" ] || problem+=" printed something;"
  else
    [[ $output == *"$want_text"* ]] || problem+=" no \"$want_text\";"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $label:$problem it printed:" >&2
    echo "$output" >&2
    failed=1
  else
    echo "ok: $label"
  fi
done
exit "$failed"
