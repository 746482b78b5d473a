#!/usr/bin/env bash
# Installs what Zelbrin needs on a Debian bookworm machine and fetches JUCE 8
# as Debian's source package. Safe to run again: it skips what is present.
#
# Callers read the JUCE directory from the last line of stdout; everything else,
# apt's progress included, goes to stderr so that it reaches the user's terminal.
set -euo pipefail
exec 3>&1 1>&2

JUCE_VERSION_PREFERRED="8.0.6+ds-2"
CACHE_ROOT="${ZELBRIN_CACHE:-$HOME/.cache/zelbrin}"

packages=(
  build-essential cmake pkg-config ccache dpkg-dev git
  libasound2-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libxcomposite-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
  libflac-dev libvorbis-dev libogg-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool clang libclang-rt-14-dev llvm-14 clang-format
  debian-keyring
)

say() { echo "setup: $*"; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_system_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    say "all ${#packages[@]} system packages are installed"
    return
  fi
  say "updating apt's package lists"
  as_root apt-get update -qq
  local plan
  plan=$(apt-get install --simulate --no-install-recommends "${missing[@]}")
  say "installing ${#missing[@]} of the ${#packages[@]} system packages: ${missing[*]}"
  say "with what they depend on, that is $(grep -c '^Inst ' <<<"$plan") packages; apt's progress follows"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The Debian archive's address comes from this machine's own apt sources, so
# the repository never names a mirror.
archive_uri() {
  local uri=""
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    uri=$(awk '/^URIs:/ {print $2}' /etc/apt/sources.list.d/*.sources | grep -v -- '-security' | head -n1 || true)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { say "no Debian archive found in the apt sources"; exit 1; }
  echo "$uri"
}

# A private apt configuration: its own sources list, state and cache, so the
# machine's apt set-up stays untouched. Signatures and checksums stay checked.
# Sets JUCE_DIR.
fetch_juce() {
  local work="$CACHE_ROOT/apt"
  mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/etc/sources.list.d" "$work/etc/preferences.d" "$work/src"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  echo "deb-src [signed-by=$keyring] $(archive_uri) trixie main" > "$work/etc/sources.list"
  local apt_opts=(
    -o "Dir::Etc::sourcelist=$work/etc/sources.list"
    -o "Dir::Etc::sourceparts=$work/etc/sources.list.d"
    -o "Dir::Etc::preferencesparts=$work/etc/preferences.d"
    -o "Dir::State::lists=$work/lists"
    -o "Dir::State::status=$work/status"
    -o "Dir::Cache=$work/cache"
    -o "Dir::Cache::archives=$work/archives"
    -o "APT::Get::List-Cleanup=0"
    -o "APT::Sandbox::User=root"
  )
  touch "$work/status"
  say "updating the index of Debian trixie's source packages, to fetch JUCE from its package juce"
  apt-get "${apt_opts[@]}" update -qq
  local version
  version=$(apt-cache "${apt_opts[@]}" showsrc juce | awk '/^Version:/ {print $2}' | sort -V | uniq)
  if echo "$version" | grep -qx "$JUCE_VERSION_PREFERRED"; then
    version="$JUCE_VERSION_PREFERRED"
  else
    version=$(echo "$version" | grep '^8\.' | tail -n1)
    [ -n "$version" ] || { say "the archive has no JUCE 8 source"; exit 1; }
    say "$JUCE_VERSION_PREFERRED is gone from the archive; using $version"
  fi
  local upstream="${version%%-*}"; upstream="${upstream%%+*}"
  local dest="$CACHE_ROOT/juce-$upstream"
  say "fetching JUCE $upstream: Debian's source package juce $version from trixie"
  (cd "$work/src" && rm -rf ./* && apt-get "${apt_opts[@]}" source --download-only "juce=$version")
  local dsc=("$work/src"/juce_*.dsc)
  rm -rf "$dest.tmp"
  # apt has checked the archive's signed index, which carries the files'
  # checksums. dpkg-source checks those checksums again and the uploader's own
  # signature on the .dsc, against the Debian developers' keyring
  # (debian-keyring), and refuses to unpack if either fails.
  say "checking the uploader's signature and unpacking JUCE with Debian's patches into $dest"
  dpkg-source --require-valid-signature --require-strong-checksums -x "${dsc[0]}" "$dest.tmp" >/dev/null
  mv "$dest.tmp" "$dest"
  JUCE_DIR=$dest
}

# Sets JUCE_DIR: the tree ZELBRIN_JUCE_DIR names, else the cached one, else a fresh fetch.
find_juce() {
  if [ -n "${ZELBRIN_JUCE_DIR:-}" ]; then JUCE_DIR=$ZELBRIN_JUCE_DIR; return; fi
  local existing
  # An interrupted unpacking leaves a .tmp tree behind, never to be used.
  existing=$(printf '%s\n' "$CACHE_ROOT"/juce-8.* | grep -v '\.tmp$' | sort -V | tail -n1 || true)
  if [ -n "$existing" ] && [ -f "$existing/CMakeLists.txt" ]; then JUCE_DIR=$existing; return; fi
  fetch_juce
}

install_system_packages
find_juce
say "JUCE at $JUCE_DIR"
echo "$JUCE_DIR" >&3
