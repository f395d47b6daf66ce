; The Windows installer of the board host programs (NSIS). makensis gets VERSION, PRODUCT,
; VENDOR, OUTFILE and WORK, the folder with the lists of files (files.nsh), Start-menu
; entries (shortcuts.nsh) and the staged install (root/) that the build made. /S installs
; and uninstalls silently; the install folder goes on the machine's PATH only when chosen
; (the component "Add to PATH", or /PATH=1 on the command line).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"
!include "${WORK}\files.nsh"
!include "${WORK}\shortcuts.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\boardhost"
; The machine's environment, whose Path every new process starts with.
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; A string of NSIS holds at most this many characters: a longer Path would be cut short
; when read, and written back so, losing the folders at its end.
!define /math PATH_MAX_CHARS ${NSIS_MAX_STRLEN} - 1

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_LICENSE "${WORK}\root\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString PathSection ${LANG_ENGLISH} "Add to PATH (boardctl.exe from any console)"
LangString PathSection ${LANG_GERMAN} "Zum PATH hinzufügen (boardctl.exe in jeder Konsole)"
LangString PathUnreadable ${LANG_ENGLISH} "The PATH of this computer cannot be read, so it is left as it is. To run boardctl.exe by name, add $INSTDIR to it by hand."
LangString PathUnreadable ${LANG_GERMAN} "Der PATH dieses Computers lässt sich nicht lesen und bleibt, wie er ist. Damit boardctl.exe ohne Pfad startet, $INSTDIR selbst hinzufügen."
LangString PathTooLong ${LANG_ENGLISH} "The PATH of this computer is too long for this installer to change without cutting it short, so it is left as it is. To run boardctl.exe by name, add $INSTDIR to it by hand."
LangString PathTooLong ${LANG_GERMAN} "Der PATH dieses Computers ist zu lang, als dass dieses Installationsprogramm ihn ändern könnte, ohne ihn zu kürzen; er bleibt, wie er ist. Damit boardctl.exe ohne Pfad startet, $INSTDIR selbst hinzufügen."
LangString PathTooLongToClean ${LANG_ENGLISH} "The PATH of this computer is too long for the uninstaller to change without cutting it short, so it is left as it is: remove $INSTDIR from it by hand."
LangString PathTooLongToClean ${LANG_GERMAN} "Der PATH dieses Computers ist zu lang, als dass das Deinstallationsprogramm ihn ändern könnte, ohne ihn zu kürzen; er bleibt, wie er ist: $INSTDIR bitte selbst daraus entfernen."

Section "${PRODUCT}" SecPrograms
  SectionIn RO
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  !insertmacro CreateShortcuts

  ; The entry in the list of installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnel.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(PathSection)" SecPath
  Call AddToPath
SectionEnd

; 64-bit programs: the 64-bit view of the registry, and for every user of the machine.
; /PATH=1 chooses "Add to PATH" (/PATH=0 leaves it out), with /S too.
Function .onInit
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "1"
      !insertmacro SelectSection ${SecPath}
    ${Else}
      !insertmacro UnselectSection ${SecPath}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; Tells the running programs (Explorer above all, which starts the consoles) that the
; environment has changed; a program that does not answer is not waited for long.
!macro EnvironmentChanged
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; Adds the install folder to the machine's Path once, keeping the value's kind (it holds
; %SystemRoot% and the like, unexpanded), and notes in the uninstall entry that it did, so
; that the uninstaller takes it away again. A Path that is missing, not text or too long to
; be read and written whole is left alone, with a message.
Function AddToPath
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "$(PathUnreadable)"
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(PathUnreadable)" /SD IDOK
    Return
  ${EndIf}
  StrLen $1 $0
  StrLen $2 "$INSTDIR"
  IntOp $2 $1 + $2
  IntOp $2 $2 + 1
  ${If} $2 > ${PATH_MAX_CHARS}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${WordAdd} $0 ";" "+$INSTDIR" $3
  ${If} $3 != $0
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 1
    !insertmacro EnvironmentChanged
  ${EndIf}
FunctionEnd

; Takes the install folder off the machine's Path again, as AddToPath put it there.
Function un.RemoveFromPath
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    Return
  ${EndIf}
  StrLen $1 $0
  ${If} $1 >= ${PATH_MAX_CHARS}
    DetailPrint "$(PathTooLongToClean)"
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(PathTooLongToClean)" /SD IDOK
    Return
  ${EndIf}
  ${un.WordAdd} $0 ";" "-$INSTDIR" $2
  ${If} $2 != $0
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $2
    !insertmacro EnvironmentChanged
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 == 1
    Call un.RemoveFromPath
  ${EndIf}
  !insertmacro RemoveShortcuts
  RMDir "$SMPROGRAMS\${PRODUCT}"

  !insertmacro UninstallFiles
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
