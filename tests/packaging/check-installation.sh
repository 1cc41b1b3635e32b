#!/usr/bin/env bash
# Installs the build into a staging folder and makes the Debian package, then checks what a user gets: the installed
# tool runs, the menu entry and the software-centre metadata validate, the manual page names every command and option
# the tool's help names, the shell completion offers every command, and lintian finds no error in the package.
# Usage: check-installation.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage=$work/stage/usr
version=$("$stage/bin/corvane" --version)
[[ $version == "Corvane v"* ]] || fail "the installed corvane --version printed '$version'"
for file in bin/corvane-gui share/applications/org.corvane.Corvane.desktop share/metainfo/org.corvane.Corvane.metainfo.xml \
    share/icons/hicolor/48x48/apps/org.corvane.Corvane.png share/icons/hicolor/256x256/apps/org.corvane.Corvane.png \
    share/man/man1/corvane.1.gz share/man/man1/corvane-gui.1.gz share/bash-completion/completions/corvane \
    share/doc/corvane/copyright; do
  [[ -f $stage/$file ]] || fail "$file is not installed"
done

desktop-file-validate "$stage/share/applications/org.corvane.Corvane.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$stage/share/metainfo/org.corvane.Corvane.metainfo.xml" >"$work/appstream.txt" \
  || { cat "$work/appstream.txt"; fail "AppStream metadata"; }

# Every command and every option of the tool's help stands in the manual page.
help=$("$stage/bin/corvane" --help)
manual=$(zcat "$stage/share/man/man1/corvane.1.gz" | sed 's/\\-/-/g; s/\\f[BIR]//g')
commands=$(printf '%s\n' "$help" | sed -n 's/^  corvane \([a-z-]*\).*/\1/p')
for command in $commands; do
  grep -q "^\.B $command\b" <<<"$manual" || fail "the manual page has no entry for the command $command"
done
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
  grep -q -- "$option\b" <<<"$manual" || fail "the manual page does not name the option $option"
done

# The completion offers every command of the installed tool.
offered=$(PATH="$stage/bin:$PATH" bash -c 'source "$1"; COMP_WORDS=(corvane ""); COMP_CWORD=1; _corvane; echo "${COMPREPLY[*]}"' \
  _ "$stage/share/bash-completion/completions/corvane")
for command in $commands; do
  [[ " $offered " == *" $command "* ]] || fail "the completion does not offer $command (offered: $offered)"
done

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.txt" 2>&1 || { cat "$work/cpack.txt"; fail "cpack"; }
package=$(ls "$work"/package/corvane_*.deb)
dpkg-deb -c "$package" | awk '{print $6}' >"$work/contents.txt"
for file in ./usr/bin/corvane ./usr/bin/corvane-gui ./usr/share/applications/org.corvane.Corvane.desktop \
    ./usr/share/man/man1/corvane.1.gz ./usr/share/doc/corvane/copyright; do
  grep -qx -- "$file" "$work/contents.txt" || fail "the package does not hold $file"
done
grep -q '^ Depends:.*libqt6widgets6' <(dpkg-deb -I "$package") || fail "the package's dependencies were not computed"
lintian --fail-on error "$package" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian reports errors"; }
echo "installed and packaged: $(basename "$package")"
