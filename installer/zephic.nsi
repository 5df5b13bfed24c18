; ZEPHIC's installer: a per-user install that needs no administrator. Built by
; scripts/package.sh, which passes
;   VERSION  the program's version (a.b.c.d, from CMake)
;   STAGE    the folder with the files to install, as in the portable zip
;   FILES    an include with the install and uninstall lines of every file in STAGE (the
;            macros ZEPHIC_INSTALL_FILES and ZEPHIC_REMOVE_FILES)
;   ICON     the program's icon
;   OUTFILE  the installer to write
;
; Silent use:  setup.exe /S [/PATH] [/D=folder]      uninstall.exe /S [/PURGE]
; /PATH puts the program on the user's PATH (off by default; an update keeps the earlier
; choice); /PURGE removes the user's settings too.

Unicode true
; The 64-bit stub where NSIS has one (Debian's does): the program is 64-bit, and a 32-bit stub
; would not start where only 64-bit programs run (Wine without its 32-bit part). Windows runs
; either.
!if /FileExists "${NSISDIR}\Stubs\lzma_solid-amd64-unicode"
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh

!define PRODUCT "ZEPHIC"
!define PUBLISHER "WIRTAM SOFT"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEPHIC"
!define SETTINGS_PARENT "Software\WIRTAM SOFT"
!define SETTINGS_KEY "${SETTINGS_PARENT}\Zephic32"
!define CLASSES "Software\Classes"
!define PROGID "ZEPHIC.Picture"
!define APP_KEY "${CLASSES}\Applications\zephic.exe"
!define SHORTCUT "$SMPROGRAMS\ZEPHIC.lnk"
; Set in the uninstall key when the installer put the program on the user's PATH, and when it
; made the per-user programs folder, so that the uninstaller takes away what it made.
!define PATH_MARK "AddedToPath"
!define FOLDER_MARK "MadeProgramsFolder"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ZEPHIC"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\zephic.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems that speak neither, as in the program.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString SecProgramName ${LANG_ENGLISH} "ZEPHIC (program and user guides)"
LangString SecProgramName ${LANG_JAPANESE} "ZEPHIC (プログラムとユーザーガイド)"
LangString SecPathName ${LANG_ENGLISH} "Add zephic to my PATH, for the command line"
LangString SecPathName ${LANG_JAPANESE} "コマンドラインから使えるように PATH に追加する"
LangString UnSecSettingsName ${LANG_ENGLISH} "Remove my ZEPHIC settings too"
LangString UnSecSettingsName ${LANG_JAPANESE} "ZEPHIC の設定も削除する"
LangString PictureType ${LANG_ENGLISH} "ZEPHIC picture"
LangString PictureType ${LANG_JAPANESE} "ZEPHIC 画像"
LangString PathTooLong ${LANG_ENGLISH} "The PATH is too long to change safely; it is left as it is."
LangString PathTooLong ${LANG_JAPANESE} "PATH が長すぎるため変更しません。"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}"

!include "${FILES}"

; 1 when the per-user programs folder was made by this install or the one it updates.
Var MadeFolder

; The user's PATH as stored (unexpanded) in $R0; the error flag is set when it is as long as
; NSIS strings can be, since writing back a cut PATH would lose entries.
!macro READ_USER_PATH
  ClearErrors
  ReadRegStr $R0 HKCU "Environment" "Path"
  ClearErrors
  StrLen $R1 $R0
  IntOp $R2 ${NSIS_MAX_STRLEN} - 1
  ${If} $R1 >= $R2
    SetErrors
  ${EndIf}
!macroend

; Removes every entry equal to $INSTDIR (with or without a final backslash, in any case) from
; the user's PATH, keeping the others as they are; deletes the value when nothing is left.
!macro REMOVE_FROM_PATH un
Function ${un}RemoveFromPath
  !insertmacro READ_USER_PATH
  ${If} ${Errors}
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  StrCpy $R2 ""   ; what is kept
  StrCpy $R3 0    ; start of the current entry
  StrCpy $R4 0    ; position
  StrCpy $R7 0    ; 1 once an entry was dropped
  ${Do}
    StrCpy $R5 $R0 1 $R4
    ${If} $R5 == ";"
    ${OrIf} $R5 == ""
      IntOp $R6 $R4 - $R3
      StrCpy $R6 $R0 $R6 $R3
      ${If} $R6 == $INSTDIR
      ${OrIf} $R6 == "$INSTDIR\"
        StrCpy $R7 1
      ${ElseIf} $R2 == ""
        StrCpy $R2 $R6
      ${Else}
        StrCpy $R2 "$R2;$R6"
      ${EndIf}
      ${IfThen} $R5 == "" ${|} ${ExitDo} ${|}
      IntOp $R3 $R4 + 1
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${Loop}
  ${If} $R7 == 1
    ${If} $R2 == ""
      DeleteRegValue HKCU "Environment" "Path"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" $R2
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
FunctionEnd
!macroend
!insertmacro REMOVE_FROM_PATH ""
!insertmacro REMOVE_FROM_PATH "un."

Function AddToPath
  Call RemoveFromPath
  !insertmacro READ_USER_PATH
  ${If} ${Errors}
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  ${If} $R0 == ""
    WriteRegExpandStr HKCU "Environment" "Path" $INSTDIR
  ${Else}
    StrCpy $R1 $R0 1 -1
    ${If} $R1 == ";"
      WriteRegExpandStr HKCU "Environment" "Path" "$R0$INSTDIR"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$R0;$INSTDIR"
    ${EndIf}
  ${EndIf}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${PATH_MARK}" 1
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; Offered in "Open with" for .png and .bmp, never made their default program.
!macro OPEN_WITH ext
  WriteRegNone HKCU "${CLASSES}\${ext}\OpenWithProgids" "${PROGID}"
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" "${ext}" ""
!macroend

!macro NO_OPEN_WITH ext
  DeleteRegValue HKCU "${CLASSES}\${ext}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${ext}\OpenWithProgids"
  DeleteRegKey /ifempty /ifnovalues HKCU "${CLASSES}\${ext}"
!macroend

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  SetShellVarContext current
  ; An update first runs the uninstaller of the version before, in place and silently: it
  ; knows that version's files, so none of them stays behind. The settings stay.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  ${EndIf}
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    StrCpy $MadeFolder 1
  ${EndIf}
  ${If} $MadeFolder == 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${FOLDER_MARK}" 1
  ${EndIf}
  !insertmacro ZEPHIC_INSTALL_FILES
  SetOutPath $INSTDIR
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\zephic.exe" "" "$INSTDIR\zephic.exe" 0

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "$(PictureType)"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\zephic.exe",0'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\zephic.exe" "%1"'
  WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKCU "${APP_KEY}\DefaultIcon" "" '"$INSTDIR\zephic.exe",0'
  WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\zephic.exe" "%1"'
  !insertmacro OPEN_WITH ".png"
  !insertmacro OPEN_WITH ".bmp"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\zephic.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" $INSTDIR
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} $INSTDIR "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SecPathName)" SecPath
  Call AddToPath
SectionEnd

; The PATH entry goes when an update leaves the option unchecked.
Section "-PathOff"
  ${IfNot} ${SectionIsSelected} ${SecPath}
    Call RemoveFromPath
    DeleteRegValue HKCU "${UNINSTALL_KEY}" "${PATH_MARK}"
  ${EndIf}
  ; Explorer reads the "Open with" entries again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function .onInit
  ; An update keeps what the install before made and offers the PATH as it left it.
  ClearErrors
  ReadRegDWORD $MadeFolder HKCU "${UNINSTALL_KEY}" "${FOLDER_MARK}"
  ClearErrors
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "${PATH_MARK}"
  ${IfNot} ${Errors}
  ${AndIf} $0 == 1
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
FunctionEnd

Section "-un.Program"
  SetShellVarContext current
  !insertmacro ZEPHIC_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ClearErrors
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "${FOLDER_MARK}"
  ${IfNot} ${Errors}
  ${AndIf} $0 == 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  Delete "${SHORTCUT}"

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${APP_KEY}"
  DeleteRegKey /ifempty /ifnovalues HKCU "${CLASSES}\Applications"
  !insertmacro NO_OPEN_WITH ".png"
  !insertmacro NO_OPEN_WITH ".bmp"

  ClearErrors
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "${PATH_MARK}"
  ${IfNot} ${Errors}
  ${AndIf} $0 == 1
    Call un.RemoveFromPath
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The parents too, when the install made them (a fresh profile has neither; Windows' own
  ; profiles always hold other keys there).
  DeleteRegKey /ifempty /ifnovalues HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  DeleteRegKey /ifempty /ifnovalues HKCU "${CLASSES}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section /o "un.$(UnSecSettingsName)" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty /ifnovalues HKCU "${SETTINGS_PARENT}"
SectionEnd

Function un.onInit
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
