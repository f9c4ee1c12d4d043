#!/usr/bin/env bash
# Makes a sysroot of Debian 12's arm64 Qt, OpenGL and Mesa, once per machine, in a cache outside the
# checkout, and prints its folder on standard output (what it does on standard error). Nothing is installed into the machine's own system:
# apt resolves and downloads the arm64 packages with a private state of its own (its architecture arm64,
# no installed packages), and each package is unpacked with dpkg-deb into the sysroot. The sysroot also
# holds DEBIAN/symbols and DEBIAN/shlibs, all the packages' own files of those names, so that
# dpkg-shlibdeps -S SYSROOT can name the packages an arm64 program needs.
# The cache key holds the package list, the archive lines, this script and the host's Qt tools version
# (the sysroot's Qt must be the release that the host's moc and rcc come from).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmar

# What the program is built against, and what it loads when it runs: the xcb platform plugin, GLX and
# Mesa's software drivers. libc6-dev and libstdc++-12-dev make the sysroot whole for the compiler.
packages=(
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libxcb1-dev libc6-dev libstdc++-12-dev
  qt6-qpa-plugins libgl1-mesa-dri libglx-mesa0
)
archive="http://deb.debian.org/debian"
sources="deb [arch=arm64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm main
deb [arch=arm64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm-updates main
deb [arch=arm64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive-security bookworm-security main"

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
key_hash=$(printf '%s\n' "${packages[@]}" "$sources" "$(sha256sum <"$here/arm64-sysroot.sh")" | sha256sum | cut -c1-12)
key="qt${qt_version}_${key_hash}"
sysroot="$cache/arm64-$key"
if [ -f "$sysroot/.complete" ]; then
  echo "arm64 sysroot: cached in $sysroot" >&2
  echo "$sysroot"
  exit 0
fi

start=$(date +%s)
work="$cache/arm64-apt-$key"
rm -rf "$work" "$sysroot.partial"
mkdir -p "$work/state/lists/partial" "$work/archives/partial" "$work/empty" "$sysroot.partial"
touch "$work/state/status"
printf '%s\n' "$sources" >"$work/sources.list"
apt_options=(
  -o "Dir::State=$work/state" -o "Dir::State::status=$work/state/status"
  -o "Dir::Cache=$work" -o "Dir::Cache::archives=$work/archives"
  -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/empty"
  -o "Dir::Etc::Preferences=/dev/null" -o "Dir::Etc::PreferencesParts=$work/empty"
  -o APT::Architecture=arm64 -o APT::Architectures=arm64 -o Debug::NoLocking=1
  # Run as root, apt would download as its _apt user, who cannot write into root's cache.
  -o APT::Sandbox::User=root
)
TMPDIR=${TMPDIR:-/var/tmp} apt-get "${apt_options[@]}" update -qq >&2
# The sysroot's Qt is the host tools' release; the rest as the archive has it now.
pinned=()
for p in "${packages[@]}"; do
  case $p in qt6-* | libqt6*) pinned+=("$p=$qt_version") ;; *) pinned+=("$p") ;; esac
done
TMPDIR=${TMPDIR:-/var/tmp} apt-get "${apt_options[@]}" install -qq -y --download-only --no-install-recommends \
  "${pinned[@]}" >"$work/download.log" || { cat "$work/download.log" >&2; exit 1; }

# A merged /usr, as Debian 12 systems have it; unpacking keeps those links.
root=$sysroot.partial
mkdir -p "$root/usr/lib" "$root/usr/bin" "$root/usr/sbin" "$root/DEBIAN"
for d in lib bin sbin; do ln -s "usr/$d" "$root/$d"; done
control=$work/control
for deb in "$work"/archives/*.deb; do
  dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$root"
  rm -rf "$control"
  dpkg-deb --control "$deb" "$control"
  for f in symbols shlibs; do
    if [ -f "$control/$f" ]; then cat "$control/$f" >>"$root/DEBIAN/$f"; fi
  done
done
# Links that name an absolute path (libm.so -> /lib/...) would leave the sysroot: point them inside it.
while IFS= read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done < <(find "$root" -type l -lname '/*')
(cd "$work/archives" && printf '%s\n' *.deb) >"$root/.packages"
touch "$root/.complete"
mv "$root" "$sysroot"
rm -rf "$work"
echo "arm64 sysroot: $(wc -l <"$sysroot/.packages") packages unpacked in $(($(date +%s) - start)) s" >&2
echo "$sysroot"
