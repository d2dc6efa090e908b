; The Windows installer: the three programs with Qt and the mingw runtime, Start menu
; entries, .prs and .unt opening the editor, and an uninstaller that removes exactly
; what was installed. Built by scripts/windows:
;   makensis -DVERSION=1.0.0 -DDEPLOY=<folder> -DFILES=<uninstall list> -DOUTFILE=<exe> tunsora.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Tunsora Editor"
!define COMPANY "Tunsora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TunsoraEditor"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tunsora"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
Icon "tunsora-editor.ico"
UninstallIcon "tunsora-editor.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

!define MUI_ICON "tunsora-editor.ico"
!define MUI_UNICON "tunsora-editor.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; Per machine: the 64-bit registry, and the Start menu of all users.
Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

!macro Associate EXT CLASS TEXT
  WriteRegStr HKLM "Software\Classes\${EXT}" "" "${CLASS}"
  WriteRegStr HKLM "Software\Classes\${CLASS}" "" "${TEXT}"
  WriteRegStr HKLM "Software\Classes\${CLASS}\DefaultIcon" "" "$INSTDIR\tunsora-editor.exe,0"
  WriteRegStr HKLM "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\tunsora-editor.exe" "%1"'
!macroend

; An extension is given back only while it is still ours: another program may have
; taken it over since.
!macro Dissociate EXT CLASS
  ReadRegStr $0 HKLM "Software\Classes\${EXT}" ""
  StrCmp $0 "${CLASS}" 0 +2
    DeleteRegKey HKLM "Software\Classes\${EXT}"
  DeleteRegKey HKLM "Software\Classes\${CLASS}"
!macroend

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${DEPLOY}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Tunsora"
  CreateShortcut "$SMPROGRAMS\Tunsora\Tunsora Editor.lnk" "$INSTDIR\tunsora-editor.exe"
  CreateShortcut "$SMPROGRAMS\Tunsora\Tunsora Editor (demo unit).lnk" "$INSTDIR\tunsora-editor.exe" "--demo"
!ifdef MANUAL
  CreateShortcut "$SMPROGRAMS\Tunsora\Tunsora Manual.lnk" "$INSTDIR\${MANUAL}"
!endif
  CreateShortcut "$SMPROGRAMS\Tunsora\Uninstall Tunsora Editor.lnk" "$INSTDIR\uninstall.exe"

  !insertmacro Associate ".prs" "Tunsora.PresetFile" "Tunsora preset file"
  !insertmacro Associate ".unt" "Tunsora.UnitFile" "Tunsora unit file"
  ; Explorer shows the new icons at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tunsora-editor.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Exactly the files installed, never the whole folder: it may hold the user's own.
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Tunsora\Tunsora Editor.lnk"
  Delete "$SMPROGRAMS\Tunsora\Tunsora Editor (demo unit).lnk"
  Delete "$SMPROGRAMS\Tunsora\Tunsora Manual.lnk"
  Delete "$SMPROGRAMS\Tunsora\Uninstall Tunsora Editor.lnk"
  RMDir "$SMPROGRAMS\Tunsora"

  !insertmacro Dissociate ".prs" "Tunsora.PresetFile"
  !insertmacro Dissociate ".unt" "Tunsora.UnitFile"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
