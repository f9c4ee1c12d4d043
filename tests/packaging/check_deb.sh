#!/usr/bin/env bash
# Builds the .deb from a finished build folder, unpacks it into a scratch
# folder, checks what it carries and starts the unpacked programs. The .deb
# stays in SCRATCH_DIR/out for lintian (lintian_deb.sh).
# Usage: check_deb.sh BUILD_DIR SCRATCH_DIR VERSION APP_ID ICON_SIZE...
# A package for another CPU starts its programs through QUELMAR_DEB_RUN, an
# emulator's command with its words parted by ';' (scripts/arm64.sh).
set -euo pipefail
build=$1 scratch=$2 version=$3 app_id=$4
shift 4
sizes=("$@")
run=()
if [ -n "${QUELMAR_DEB_RUN:-}" ]; then IFS=';' read -r -a run <<<"$QUELMAR_DEB_RUN"; fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch/out"
deb=${debs[0]}
echo "package: $deb"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quelmar ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *@example.org* ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Only dpkg-shlibdeps writes these.
for lib in libc6 libstdc++6; do
  [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: dpkg-shlibdeps did not run"
done

# Everything lives under /usr.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"

usr=$root/usr
share=$usr/share
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
for f in "$usr/bin/quelmar-trace" "$desktop" "$metainfo" "$share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -f "$f" ] || fail "missing ${f#"$root"}"
done
[ -x "$usr/bin/quelmar-trace" ] || fail "quelmar-trace is not executable"

# Each PNG is as large as the folder it lies in says.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in "${sizes[@]}"; do
  png=$share/icons/hicolor/${size}x$size/apps/$app_id.png
  [ -f "$png" ] || fail "missing ${png#"$root"}"
  [ "$(png_size "$png")" = "${size}x$size" ] || fail "${png#"$root"} is $(png_size "$png")"
done

# The entry names the shipped icon; the metainfo launches the shipped entry
# (validate-tree checks that) and carries this release.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the entry's Icon=$icon is not shipped"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo names no MIT licence"

# The licence and the changelog where Debian looks for them, and a manual page
# for every program. The compressed files carry neither a name nor a time
# (gzip -n), so that two builds of the same tree give the same bytes.
doc=$share/doc/quelmar
[ -f "$doc/copyright" ] || fail "missing ${doc#"$root"}/copyright"
grep -q '^License: Expat$' "$doc/copyright" || fail "the copyright file names no Expat (MIT) licence"
changelog_version=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version) || fail "no changelog.gz"
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version"
gz_files=("$doc/changelog.gz")
for program in "$usr"/bin/*; do
  page=$share/man/man1/$(basename "$program").1.gz
  [ -f "$page" ] || fail "no manual page ${page#"$root"}"
  gz_files+=("$page")
done
for gz in "${gz_files[@]}"; do
  # Header bytes: 3 the flags (8: a file name follows), 4 to 7 the time.
  read -r -a header < <(od -An -tu1 -N8 "$gz")
  [ $((header[3] & 8)) -eq 0 ] && [ "${header[*]:4:4}" = "0 0 0 0" ] ||
    fail "${gz#"$root"} carries a file name or a time stamp"
done

# Installed programs must not look for libraries in the build tree.
for program in "$usr"/bin/*; do
  if readelf -d "$program" | grep -E 'R(UN)?PATH'; then fail "${program#"$root"} carries a run path"; fi
done

out=$("${run[@]}" "$usr/bin/quelmar-trace" --version)
[ "$out" = "quelmar-trace $version" ] || fail "quelmar-trace --version printed '$out'"

if [ -e "$usr/bin/quelmar" ]; then
  exec_name=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$usr/bin/${exec_name%% *}" ] || fail "the entry's Exec=$exec_name is not shipped"
  for dep in libqt6widgets6 qt6-qpa-plugins; do
    [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep"
  done
  [[ "$(field Recommends)" == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"
  # A program still running after a few seconds has started; timeout then
  # ends it with status 124. xvfb-run -a can lose the race for a display to
  # a test starting beside it; only then is it tried again.
  for attempt in 1 2 3; do
    status=0
    xvfb-run -a -s "-noreset -screen 0 1024x768x24" timeout 5 "${run[@]}" "$usr/bin/quelmar" >"$scratch/quelmar.log" 2>&1 ||
      status=$?
    grep -q "Xvfb failed to start" "$scratch/quelmar.log" || break
  done
  [ "$status" -eq 124 ] || { cat "$scratch/quelmar.log" >&2; fail "quelmar ended with status $status within 5 s"; }
  echo "quelmar: running after 5 s"
else
  echo "quelmar: not in the package, not started"
fi
echo "OK"
