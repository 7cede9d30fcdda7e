; A peer installer for the benchmark: NSIS carrying the same game, uncompressed, per user.
; makensis -DPAYLOAD=... -DOUTFILE=... peer-installer.nsi
Unicode true
Target amd64-unicode
SetCompress off
RequestExecutionLevel user
Name "Gloamrift"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\GloamriftPeer"
SilentInstall silent

Section
  SetOutPath "$INSTDIR"
  File "/oname=Gloamrift.exe" "${PAYLOAD}"
  WriteUninstaller "$INSTDIR\Uninstall Gloamrift.exe"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\GloamriftPeer" "DisplayName" "Gloamrift"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\GloamriftPeer" "UninstallString" '"$INSTDIR\Uninstall Gloamrift.exe"'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Gloamrift.exe"
  Delete "$INSTDIR\Uninstall Gloamrift.exe"
  RMDir "$INSTDIR"
SectionEnd
