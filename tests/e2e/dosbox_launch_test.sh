#!/usr/bin/env bash
# What the install registers, LORD can start: the module is installed by keys
# in a real terminal (tmux) in several layouts, and the registered line is
# then launched the way LORD launches it, inside DOSBox. Layouts whose
# directory names DOS cannot use must be refused with the registry left as it
# was; the same lines launched in DOSBox show why.
# Usage: dosbox_launch_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"

for tool in dosbox nasm; do
  command -v "$tool" >/dev/null 2>&1 || { fail "$tool is not installed (tools/test.sh installs it)"; finish; exit; }
done

# GLIX.EXE: a DOS program (a .COM image; DOS goes by the contents, not the
# name) that writes its command tail to TAIL.TXT in the current directory.
cat > "$work/glix.asm" <<'ASM'
org 100h
        mov ah, 3Ch             ; create TAIL.TXT
        xor cx, cx
        mov dx, name
        int 21h
        jc done
        mov bx, ax
        mov ah, 40h             ; write the tail: its length at 80h, its text at 81h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h
        mov ah, 3Eh
        int 21h
done:   mov ax, 4C00h
        int 21h
name:   db 'TAIL.TXT', 0
ASM
nasm -f bin -o "$work/GLIX.EXE" "$work/glix.asm" || { fail "nasm"; finish; exit; }

# launch TREE LORD-DIR LINE: LORD's way with the registry line, node 1, in
# DOSBox with TREE as drive C: from LORD's directory, check that the first
# word exists (as given or with .EXE added), write DO1.BAT with * replaced by
# the node, call it. Prints the tail GLIX.EXE received, or "missing" when the
# check failed, or nothing when nothing ran.
launch() {
  local tree="$1" lord="$2" line="$3"
  local word="${line%% *}" dos_lord="${2#"$1"}"
  dos_lord="${dos_lord//\//\\}"
  rm -f "$lord/TAIL.TXT" "$lord/MISSING.TXT"
  printf '%s\r\n' "${line//\*/1}" > "$lord/DO1.BAT"
  cat > "$tree.conf" <<CONF
[sdl]
output=surface
[cpu]
cycles=max
[autoexec]
mount c "$tree"
c:
cd $dos_lord
if exist $word goto run
if exist $word.EXE goto run
echo missing> MISSING.TXT
goto end
:run
call DO1.BAT
:end
exit
CONF
  # A home of its own, so that no user's DOSBox settings take part.
  HOME="$tree.home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 30 dosbox -conf "$tree.conf" -noconsole >"$tree.dosbox.log" 2>&1
  if [ -e "$lord/TAIL.TXT" ]; then cat "$lord/TAIL.TXT"; elif [ -e "$lord/MISSING.TXT" ]; then echo missing; fi
}

registry_line() { sed -n '4p' "$1/3RDPARTY.DAT" | tr -d '\r'; }

# tree NAME LORD-PATH MODULE-PATH (both relative to the tree): LORD with a
# registry holding a comment and another module's entry, the module with
# the program and GLIX.EXE. A MODULE-PATH of LINK->DIR makes the module's
# files in DIR and LINK a symbolic link to it, the module then started
# through LINK.
n=0
make_tree() {
  tree="$work/t$n" lord="$work/t$n/$1" module="$work/t$n/${2%%->*}"
  n=$((n + 1))
  mkdir -p "$lord" "$tree.home"
  if [[ "$2" == *"->"* ]]; then
    mkdir -p "$tree/${2#*->}"
    ln -s "$tree/${2#*->}" "$module"
  else
    mkdir -p "$module"
  fi
  printf 'MZ' > "$lord/LORD.EXE"
  printf '; modules of Other Places\r\nC:\\X\\A.EXE *\r\n`%%Area A\r\n' > "$lord/3RDPARTY.DAT"
  cp "$lord/3RDPARTY.DAT" "$tree.registry.before"
  cp "$work/glixcfg" "$work/GLIX.EXE" "$module/"
}

# install: the program started from the module's directory, LORD's
# directory typed in, then either to the end of an install (no
# announcements) or to the refusal; leaves the exit code in $tree.rc.
install() {
  rm -f "$tree.rc"
  tm send-keys -t e2e "cd '$module' && ./glixcfg; echo \"exit=\$?\" > '$tree.rc'; cd '$work'" Enter
  wait_for screen_has "V1.0" || fail "$1: the menu did not appear"$'\n'"$(screen_text)"
  tm send-keys -t e2e I
  wait_for screen_has "Directory :" || fail "$1: no directory question"
  tm send-keys -t e2e -l "$lord/"
  tm send-keys -t e2e Enter
}

open_pane 80 25 || { finish; exit; }

# ---- layouts that work: the line registered starts GLIX.EXE in DOSBox ----
while IFS='|' read -r layout lord_path module_path expected; do
  make_tree "$lord_path" "$module_path"
  install "$layout"
  wait_for screen_has "Choice [Y] :" || fail "$layout: no announcement question"$'\n'"$(screen_text)"
  tm send-keys -t e2e n
  wait_for screen_has "Successfully installed" || fail "$layout: no success"$'\n'"$(screen_text)"
  tm send-keys -t e2e Space
  wait_for test -s "$tree.rc" || fail "$layout: the program did not end"
  check "$layout: exit code" "exit=0" "$(cat "$tree.rc" 2>/dev/null)"
  line="$(registry_line "$lord")"
  check "$layout: registered line" "$expected" "$line"
  check "$layout: GLIX.EXE's command tail in DOSBox" " 1" "$(launch "$tree" "$lord" "$line")"
done <<'LAYOUTS'
inside LORD's directory, upper case|lord|lord/QG|QG\GLIX.EXE *
inside LORD's directory, lower case|lord|lord/qg|qg\GLIX.EXE *
beside LORD's directory|lord|mod|..\mod\GLIX.EXE *
two levels away|bbs/lord|doors/games/qg|..\..\doors\games\qg\GLIX.EXE *
a link in LORD's directory to the module's elsewhere|lord|lord/QG->store/qg|QG\GLIX.EXE *
LAYOUTS

# ---- layouts that cannot work: refused, the registry untouched ----
while IFS='|' read -r layout lord_path module_path would_be; do
  make_tree "$lord_path" "$module_path"
  install "$layout"
  wait_for screen_has "NOT SO FAST!" || fail "$layout: no refusal"$'\n'"$(screen_text)"
  screen_has "DOS has no name for the directory $module/" && pass ||
    fail "$layout: the refusal does not name the directory"$'\n'"$(screen_text)"
  wait_for screen_has "<MORE>" || fail "$layout: no pause"
  tm send-keys -t e2e Space
  wait_for screen_has "V1.0" || fail "$layout: not back at the menu"$'\n'"$(screen_text)"
  tm send-keys -t e2e q
  wait_for test -s "$tree.rc" || fail "$layout: the program did not end"
  check "$layout: exit code" "exit=0" "$(cat "$tree.rc" 2>/dev/null)"
  cmp -s "$tree.registry.before" "$lord/3RDPARTY.DAT" && pass || fail "$layout: the registry was changed"
  # The line a plain relative path would give: LORD's check in DOSBox
  # does not even find its program.
  check "$layout: $would_be in DOSBox" missing "$(launch "$tree" "$lord" "$would_be")"
done <<'LAYOUTS'
a name longer than DOS's, inside|lord|lord/quarn-glix|quarn-glix\GLIX.EXE *
a name with a space, inside|lord|lord/quarn glix|quarn glix\GLIX.EXE *
a name with two dots, beside|lord|q.g.x|..\q.g.x\GLIX.EXE *
LAYOUTS

finish
