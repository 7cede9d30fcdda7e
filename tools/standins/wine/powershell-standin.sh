# Sourced by tools/standins/wine/prefix.sh. Puts the test stand-in for Windows PowerShell
# (out/tools/powershell/powershell.exe) into a Wine prefix where the installer looks for
# the real one.
#
# The installer takes powershell.exe from its fixed home, the system folder's
# WindowsPowerShell\v1.0, and only when that holds none searches the system folder, the
# Windows folder and PATH. A fresh Wine 8 prefix holds one powershell.exe, a stub that
# prints nothing and exits with 0, in that fixed home. So every powershell.exe under
# C:\windows is renamed to powershell.exe.wine-stub, so that nothing answers in the
# stand-in's place, and the stand-in takes the fixed home's name. PATH is left as Wine
# makes it.

GLOAMRIFT_STANDIN_HOME='windows/system32/WindowsPowerShell/v1.0'

# install_powershell_standin PREFIX_DIR OUT_DIR
# Safe to call again on the same prefix.
install_powershell_standin() {
    local prefix="$1" out="$2"
    local standin="$out/tools/powershell/powershell.exe"
    if [ ! -f "$standin" ]; then
        echo "install_powershell_standin: $standin is missing; build first" >&2
        return 1
    fi

    local found
    while IFS= read -r -d '' found; do
        # A second call finds the stand-in itself; Wine's stub is already set aside.
        [ -e "$found.wine-stub" ] || mv "$found" "$found.wine-stub" || return 1
    done < <(find "$prefix/drive_c/windows" -iname powershell.exe -type f -print0)
    mkdir -p "$prefix/drive_c/$GLOAMRIFT_STANDIN_HOME" || return 1
    cp "$standin" "$prefix/drive_c/$GLOAMRIFT_STANDIN_HOME/powershell.exe" || return 1
}
