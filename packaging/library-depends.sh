#!/usr/bin/env bash
# Prints the Debian package dependencies of a Linux program built for any
# architecture: for each shared library it needs, the package that holds the
# library, at least at the version that brought the newest symbol version the
# program takes from it ("libc6 (>= 2.34), libgcc-s1 (>= 3.0), ..."). This is
# what dpkg-shlibdeps gives for the host's own programs, worked out from the
# program's version references, so that it holds for a cross-built one, whose
# target's libraries no installed package of the target holds.
#
# The version that brought a symbol version comes from the libraries' symbols
# files (dpkg's database): the target's cross package, else the host's
# package, else, for glibc's and libgcc's, the release that the symbol
# version names (and a table for the few of one architecture alone).
#
# Usage: library-depends.sh PROGRAM ARCHITECTURE
# Exits 1, naming the library, when the program needs one it does not know.
set -euo pipefail

program=$1
architecture=$2
info=${VEXTREL_DPKG_INFO:-/var/lib/dpkg/info}
host_architecture=$(dpkg --print-architecture)

# The package of each library the program may need.
package_of() {
  case $1 in
    libc.so.6 | libm.so.6 | ld-linux*.so.*) echo libc6 ;;
    libstdc++.so.6) echo libstdc++6 ;;
    libgcc_s.so.1) echo libgcc-s1 ;;
    *) return 1 ;;
  esac
}

# The package version that brought symbol version $2 of package $1.
version_of() {
  local package=$1 node=$2 file found
  for file in "$info/$package-$architecture-cross.symbols" \
      "$info/$package:$host_architecture.symbols" "$info/$package.symbols"; do
    [ -f "$file" ] || continue
    found=$(awk -v key="$node@$node" '$1 == key { print $2; exit }' "$file")
    if [ -n "$found" ]; then
      echo "$found"
      return
    fi
  done
  case $node in
    GLIBC_[0-9]* | GCC_[0-9]*) echo "${node#*_}" ;;
    # 32-bit ARM's own, which the host's symbols files lack: GCC 4.4's.
    CXXABI_ARM_1.3.3) echo 4.4.0 ;;
    *)
      echo "no symbols file of $package says which version brought $node" >&2
      return 1
      ;;
  esac
}

declare -A newest=()
while read -r library; do
  if ! package=$(package_of "$library"); then
    echo "$program needs $library, of no package this script knows" >&2
    exit 1
  fi
  newest[$package]=${newest[$package]:-}
done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# readelf -V: "File: libc.so.6 ..." heads the symbol versions taken from it.
library=""
while read -r line; do
  if [[ $line =~ File:\ ([^[:space:]]+) ]]; then
    library=${BASH_REMATCH[1]}
  elif [[ $line =~ Name:\ ([^[:space:]]+) ]] && [ -n "$library" ]; then
    node=${BASH_REMATCH[1]}
    package=$(package_of "$library") || continue
    version=$(version_of "$package" "$node")
    current=${newest[$package]:-}
    if [ -z "$current" ] || dpkg --compare-versions "$version" gt "$current"; then
      newest[$package]=$version
    fi
  fi
done < <(readelf -V "$program" | sed -n '/Version needs section/,$p')

depends=()
for package in $(printf '%s\n' "${!newest[@]}" | sort); do
  if [ -n "${newest[$package]}" ]; then
    depends+=("$package (>= ${newest[$package]})")
  else
    depends+=("$package")
  fi
done
joined=$(IFS=,; echo "${depends[*]}")
echo "${joined//,/, }"
