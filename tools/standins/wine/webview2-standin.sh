# Registers the stand-in WebView2 runtime (tools/standins/webview2, test-only) as the installed Evergreen
# runtime of a Wine prefix, the way EdgeUpdate records a real one, so that check_web_runtime()
# finds it and create_web_environment() loads it. Source this file, then:
#
#   install_webview2_standin PREFIX_DIR OUT_DIR [machine|user]
#
# PREFIX_DIR is an initialised Wine prefix; OUT_DIR holds tools/standins/webview2/EmbeddedBrowserWebView.dll
# (the build's GLOAMRIFT_OUT_DIR). "machine" (the default) installs under Program Files (x86) and
# registers in HKLM's 32-bit view; "user" installs under the user's LOCALAPPDATA and registers in
# HKCU. The runtime's version folder is named WEBVIEW2_STANDIN_VERSION.

WEBVIEW2_STANDIN_VERSION=120.0.2210.91
WEBVIEW2_STANDIN_APP_ID='{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'

install_webview2_standin() {
    local prefix=$1 out=$2 hive=${3:-machine}
    local library="$out/tools/webview2/EmbeddedBrowserWebView.dll"
    local root key
    if [ ! -f "$library" ]; then
        echo "install_webview2_standin: $library is missing (build target standin_webview2)" >&2
        return 1
    fi
    case "$hive" in
        machine)
            root='C:\Program Files (x86)'
            key='HKLM\Software\Microsoft\EdgeUpdate\ClientState'
            ;;
        user)
            root=$(WINEPREFIX="$prefix" wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r') || return 1
            key='HKCU\Software\Microsoft\EdgeUpdate\ClientState'
            ;;
        *)
            echo "install_webview2_standin: hive must be machine or user, not $hive" >&2
            return 1
            ;;
    esac
    local folder="$root\\Microsoft\\EdgeWebView\\Application\\$WEBVIEW2_STANDIN_VERSION"
    local unix_folder
    unix_folder=$(WINEPREFIX="$prefix" winepath -u "$folder") || return 1
    mkdir -p "$unix_folder/EBWebView/x64" &&
        cp "$library" "$unix_folder/EBWebView/x64/EmbeddedBrowserWebView.dll" &&
        WINEPREFIX="$prefix" wine reg add "$key\\$WEBVIEW2_STANDIN_APP_ID" \
            /v EBWebView /t REG_SZ /d "$folder" /f /reg:32 >/dev/null
}
