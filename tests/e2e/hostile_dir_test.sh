#!/usr/bin/env bash
# The program run by root over a LORD directory that belongs to nobody, as a
# hostile user of that directory would set it up: links planted at LORD's
# names (to a set-uid program, to a root-only file, to a device), a link
# swapped in while the bar is being replaced, a FIFO, a file too large for
# the memory, two runs at once, and the program started through a link to a
# shared copy. Keys come piped; nothing outside LORD's and the module's
# directories may change, and no mode bit beyond 0777 may appear.
# Usage: hostile_dir_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/hostile.sh"

install_keys='I'$'\r''Y '
# GLIXCFG.CFG is nobody's, so root does not believe it: the uninstall asks
# for the directory, proposing the text read, and Enter takes it.
uninstall_keys='U'$'\r'' $'

# A root-owned set-uid program, and a root-only file, outside LORD's.
mkdir "$work/outside"
cp /bin/true "$work/outside/suid"
chmod 4755 "$work/outside/suid"
printf 'root only\n' > "$work/outside/secret"
chmod 600 "$work/outside/secret"
save_outside() { (cd "$work/outside" && stat -c '%n %a %U %G %s %Y' suid secret && md5sum suid secret); }
outside_before="$(save_outside)"

# No file of a run may have a set-id or sticky bit.
no_special_bits() {
  local found
  found="$(find "$1" -perm /7000 -printf '%p %m\n')"
  [ -z "$found" ] || fail "$2: mode bits beyond 0777: $found"
}

# ---- links planted by nobody at LORD's names: refused, nothing written there
for name in bar.txt 3RDPARTY.DAT LOGNOW.TXT; do
  for target in suid secret; do
    lord="$work/link.$name.$target"
    make_nobodys_lord "$lord"
    rm "$lord/$name"
    as_nobody ln -s "$work/outside/$target" "$lord/$name"
    run "$lord" "$install_keys" install
    check "install, $name -> $target: exit" 5 "$(cat "$work/install.rc")"
    [[ "$(output_text "$work/install.out")" == *"Runtimeerror5atopenof../$name."* ]] ||
      fail "install, $name -> $target: no report naming $name"
    [ -L "$lord/$name" ] || fail "install, $name -> $target: the link was replaced"
    no_special_bits "$lord" "install, $name -> $target"
    if [ "$name" = 3RDPARTY.DAT ]; then
      run "$lord" "$uninstall_keys" uninstall
      check "uninstall, $name -> $target: exit" 5 "$(cat "$work/uninstall.rc")"
      [ -L "$lord/$name" ] || fail "uninstall, $name -> $target: the link was replaced"
    fi
    check "outside, after $name -> $target" "$outside_before" "$(save_outside)"
  done
done

# ---- a link swapped in over bar.txt the moment BAR1.BAK appears -------------
for try in 1 2 3; do
  lord="$work/race.$try"
  make_nobodys_lord "$lord"
  as_nobody bash -c 'cd "$1" && until [ -e BAR1.BAK ]; do :; done
                     ln -s "$2" bar.new && mv -T bar.new bar.txt' _ "$lord" "$work/outside/suid" &
  helpers+=($!)
  run "$lord" "$install_keys" install
  kill "${helpers[-1]}" 2> /dev/null
  wait "${helpers[-1]}" 2> /dev/null
  check "race $try: exit" 0 "$(cat "$work/install.rc")"
  no_special_bits "$lord" "race $try"
  # The link may have come after the rename; if not, the rename replaced it
  # with a file that has the old bar's access.
  [ -L "$lord/bar.txt" ] ||
    check "race $try: bar.txt's owner and mode" "nobody nogroup 644" "$(stat -c '%U %G %a' "$lord/bar.txt")"
  check "outside, after race $try" "$outside_before" "$(save_outside)"
done

# ---- a device, a FIFO, a file too large for the memory --------------------
lord="$work/device"
make_nobodys_lord "$lord"
ln -sf /dev/zero "$lord/3RDPARTY.DAT"  # root's own link: trusted, but not a file
run "$lord" "$install_keys" install
check "device: exit" 5 "$(cat "$work/install.rc")"
[[ "$(output_text "$work/install.out")" == *"Runtimeerror5atopenof../3RDPARTY.DAT."* ]] || fail "device: no report"

lord="$work/fifo"
make_nobodys_lord "$lord"
rm "$lord/LOGNOW.TXT"
as_nobody mkfifo "$lord/LOGNOW.TXT"
run "$lord" "$install_keys" install
check "FIFO: exit" 5 "$(cat "$work/install.rc")"
[[ "$(output_text "$work/install.out")" == *"Runtimeerror5atopenof../LOGNOW.TXT."* ]] || fail "FIFO: no report"
[ -p "$lord/LOGNOW.TXT" ] || fail "FIFO: replaced"

lord="$work/huge"
make_nobodys_lord "$lord"
if truncate -s 8T "$lord/3RDPARTY.DAT" 2> /dev/null; then
  run "$lord" "$install_keys" install
  check "8 TB registry: exit" 8 "$(cat "$work/install.rc")"
  [[ "$(output_text "$work/install.out")" == *"Runtimeerror8atreadof../3RDPARTY.DAT."* ]] ||
    fail "8 TB registry: no report"$'\n'"$(output_text "$work/install.out")"
fi

# ---- two runs at once ----------------------------------------------------
lord="$work/two"
make_nobodys_lord "$lord"
cp -a "$lord/QG" "$lord/Q2"
run "$lord" "$install_keys" first & first=$!
(cd "$lord/Q2" && printf '%s' "$install_keys" | timeout -k 5 60 ./glixcfg > "$work/second.out" 2> /dev/null)
wait "$first"
check "two installs: entries" 1 "$(grep -c 'GLIX.EXE' "$lord/3RDPARTY.DAT")"
for run_name in first second; do
  [[ "$(output_text "$work/$run_name.out")" != *"Runtimeerror"* ]] || fail "two installs: $run_name reported an error"
done
run "$lord" "$uninstall_keys" first & first=$!
(cd "$lord/Q2" && printf '%s' "$uninstall_keys" | timeout -k 5 60 ./glixcfg > "$work/second.out" 2> /dev/null)
wait "$first"
check "two uninstalls: entries left" 0 "$(grep -c 'GLIX.EXE' "$lord/3RDPARTY.DAT")"
grep -q 'Area A' "$lord/3RDPARTY.DAT" || fail "two uninstalls: the other module's entry went"
for run_name in first second; do
  [[ "$(output_text "$work/$run_name.out")" != *"Runtimeerror"* ]] || fail "two uninstalls: $run_name reported an error"
done
[ ! -e "$lord/3RDPARTY.HOL" ] || fail "two uninstalls: 3RDPARTY.HOL left"

# ---- started through a link to a shared copy -----------------------------
lord="$work/shared"
make_nobodys_lord "$lord"
mkdir -p "$work/shared/bin"
mv "$lord/QG/glixcfg" "$work/shared/bin/glixcfg"
printf 'shared docs\r\n' > "$work/shared/bin/GLIX.DOC"
ln -s "$work/shared/bin/glixcfg" "$lord/QG/glixcfg"
run "$lord" "$install_keys" install
check "link start: install's exit (GLIXCFG.CFG read from the module's directory)" 0 "$(cat "$work/install.rc")"
[ ! -e "$work/shared/bin/GLIXCFG.CFG" ] || fail "link start: GLIXCFG.CFG in the shared directory"
grep -q 'QG\\GLIX.EXE' "$lord/3RDPARTY.DAT" || fail "link start: not registered as QG's"$'\n'"$(cat "$lord/3RDPARTY.DAT")"
run "$lord" "$uninstall_keys" uninstall
[ -x "$work/shared/bin/glixcfg" ] && [ -e "$work/shared/bin/GLIX.DOC" ] ||
  fail "link start: the Auto Deletion deleted shared files"
[ ! -e "$lord/QG/GLIX.EXE" ] && [ ! -L "$lord/QG/glixcfg" ] || fail "link start: the module's own files stayed"

echo "hostile_dir_test: $failures failures"
[ "$failures" = 0 ]
