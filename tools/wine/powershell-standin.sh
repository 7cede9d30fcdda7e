# Sourced by tools/wine/prefix.sh. Puts the test stand-in for Windows PowerShell
# (out/tools/powershell/powershell.exe) into a Wine prefix so that the installer's program
# search finds it.
#
# The installer looks for powershell.exe in its own folder, the system folder, the Windows
# folder, then each folder of PATH. A fresh Wine 8 prefix holds one powershell.exe, a stub
# that prints nothing and exits with 0, at C:\windows\system32\WindowsPowerShell\v1.0\
# (none in C:\windows\system32 or C:\windows); that folder is the last entry of the
# prefix's PATH (HKLM\...\Session Manager\Environment, which Wine reads for every new
# process; HKCU\Environment's PATH would be appended after it). So the stand-in goes to
# C:\gloamrift-test\bin, that folder goes to the front of the system PATH, and every
# powershell.exe under C:\windows is renamed to powershell.exe.wine-stub so that nothing
# answers in its place.

GLOAMRIFT_STANDIN_BIN='C:\gloamrift-test\bin'

# install_powershell_standin PREFIX_DIR OUT_DIR
# Safe to call again on the same prefix: the PATH entry is added once.
install_powershell_standin() {
    local prefix="$1" out="$2"
    local standin="$out/tools/powershell/powershell.exe"
    if [ ! -f "$standin" ]; then
        echo "install_powershell_standin: $standin is missing; build first" >&2
        return 1
    fi

    mkdir -p "$prefix/drive_c/gloamrift-test/bin" || return 1
    cp "$standin" "$prefix/drive_c/gloamrift-test/bin/powershell.exe" || return 1

    find "$prefix/drive_c/windows" -iname powershell.exe -type f -exec mv -f {} {}.wine-stub \; || return 1

    local key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
    local path
    path=$(WINEPREFIX="$prefix" WINEDEBUG=-all wine reg query "$key" /v PATH |
        sed -n 's/^ *PATH *REG_[A-Z_]*SZ *//p' | tr -d '\r') || return 1
    case ";$path;" in
        *";$GLOAMRIFT_STANDIN_BIN;"*) ;;
        *) WINEPREFIX="$prefix" WINEDEBUG=-all wine reg add "$key" /v PATH /t REG_EXPAND_SZ \
               /d "$GLOAMRIFT_STANDIN_BIN;$path" /f >/dev/null || return 1 ;;
    esac
}
