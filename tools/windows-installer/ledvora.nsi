; Ledvora's Windows installer (made by make-installer.sh, which writes the included files).
;   Ledvora-VERSION-setup.exe                 for the current user, without administrator rights,
;                                             into %LOCALAPPDATA%\Programs\Ledvora
;   Ledvora-VERSION-setup.exe /S              the same, silently
;   Ledvora-VERSION-setup.exe /S /ALLUSERS    for every user, by an administrator (an elevated
;                                             prompt or a deployment tool), into Program Files
;   /D=FOLDER, last on the line, chooses another folder.
; The application data folder %LOCALAPPDATA%\Ledvora (working databases, settings) is the
; librarian's: no install, upgrade or uninstall touches it.
; A 64-bit installer for the 64-bit programs: it runs wherever they run, a 64-bit-only Wine included.
Target amd64-unicode
!include "identity.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ledvora"
!define SHORTCUT "$SMPROGRAMS\Ледвора.lnk"
!define DESKTOP_SHORTCUT "$DESKTOP\Ледвора.lnk"

Name "Ледвора"
OutFile "${OUTFILE}"
RequestExecutionLevel user
ManifestDPIAware true
InstallDir "$LOCALAPPDATA\Programs\Ledvora"
ShowInstDetails nevershow
; The line under the pages names the program, not the tool that made the installer.
BrandingText "Ледвора ${VERSION}"
ShowUninstDetails nevershow

VIProductVersion "${VERSION_NUMBERS}"

; The pages a double-click shows, NSIS's Modern UI in Serbian: a welcome, the parts (the
; program, and a desktop shortcut the librarian may ask for), the folder, the copying, and a last
; page that can start the program. /S shows none of them and installs what it always did.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "Ледвора ће бити инсталирана за вас, без администраторских права.$\r$\n$\r$\nРадне базе и подешавања у фолдеру %LOCALAPPDATA%\Ledvora остају какви су.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ledvora.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Покрени Ледвору"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Serbian"

VIAddVersionKey /LANG=${LANG_SERBIAN} "ProductName" "Ледвора"
VIAddVersionKey /LANG=${LANG_SERBIAN} "FileDescription" "Инсталација Ледворе ${VERSION}"
VIAddVersionKey /LANG=${LANG_SERBIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SERBIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SERBIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SERBIAN} "LegalCopyright" "${PUBLISHER}"

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${If} ${Errors}
    SetShellVarContext current
  ${Else}
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 != "Admin"
      MessageBox MB_ICONSTOP "Инсталација за све кориснике тражи администраторска права." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    ; /D= sets the folder before this function runs; only the default changes with the scope
    ; (compared while $LOCALAPPDATA is still the user's).
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\Ledvora"
      StrCpy $INSTDIR "$PROGRAMFILES64\Ledvora"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Ледвора" SECTION_PROGRAM
  SectionIn RO
  ; An earlier version: its own uninstaller removes exactly the files it installed, so that
  ; nothing of the old program stays beside the new one.
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\uninstall.exe"
    ExecWait '"$R0\uninstall.exe" /S _?=$R0'
    Delete "$R0\uninstall.exe"
    RMDir "$R0"
  ${EndIf}

  !include "install_files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\ledvora.exe" "" "$INSTDIR\ledvora.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Ледвора"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ledvora.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Off unless the librarian ticks it on the parts' page.
Section /o "Пречица на радној површини" SECTION_DESKTOP
  CreateShortcut "${DESKTOP_SHORTCUT}" "$INSTDIR\ledvora.exe" "" "$INSTDIR\ledvora.exe" 0
SectionEnd

Function un.onInit
  ; Installed for every user when the machine's entry names this folder.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "uninstall_files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  Delete "${DESKTOP_SHORTCUT}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
