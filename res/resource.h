// Resource and command identifiers. Read by the resource compiler and by the C++ code
// (portable code included: it has no Windows dependency).
#pragma once

// Resources
#define IDR_MAINFRAME 128  // menu, accelerators, icon, toolbar and its bitmap
#define IDD_ABOUTBOX 100
#define IDS_OPTIONS_CAPTION 102
#define IDD_OPTIONS_PAGE 103
#define IDD_CAPSEL 130
#define IDD_RECTSEL 133
#define IDB_CONTROL_KINDS 134
#define IDB_ARROWS 140
#define IDR_CONTEXT_MENU 143
#define IDR_TREE_MENU 3200  // the control tree's context menu
// The toolbar's, the control tree's and the arrow buttons' bitmaps drawn at 1.5 and 2 times
// their size, for displays of 144 and 192 DPI.
#define IDB_TOOLBAR_150 150
#define IDB_TOOLBAR_200 151
#define IDB_CONTROL_KINDS_150 152
#define IDB_CONTROL_KINDS_200 153
#define IDB_ARROWS_150 154
#define IDB_ARROWS_200 155
#define IDD_CURSOR_PASTE 144
#define IDS_APP_TITLE 57344

// Strings: messages and file-dialog filters of copy, save, paste, open and drop
#define IDS_OPEN_FAILED 200
#define IDS_CLIPBOARD_BUSY 201
#define IDS_CLIPBOARD_REFUSED 202
#define IDS_SAVE_PICTURE_FILTER 203
#define IDS_OPEN_PICTURE_FILTER 204
#define IDS_SAVE_FAILED 205

// Strings of the program that code shows (messages, fixed tree texts, dialog titles)
#define IDS_CLIPBOARD_ROOT 211
#define IDS_FILE_ROOT 212
#define IDS_WHOLE_DESKTOP 213
#define IDS_UNTITLED 214
#define IDS_INVALID_HOTKEY 215
#define IDS_HOTKEY_IN_USE 216
#define IDS_NEED_CONTROL_ALT 217
#define IDS_SECONDS_RANGE 218
#define IDS_SAVE_TITLE 219
#define IDS_OPEN_TITLE 220
#define IDS_CURSOR_FILE_TITLE 221

// Strings of the command line (cli.rc). %1, %2 stand for the arguments the program fills in.
#define IDS_CLI_USAGE 3000
#define IDS_CLI_VERSION 3001
#define IDS_CLI_UNKNOWN_COMMAND 3002
#define IDS_CLI_NO_SUCH_FILE 3003
#define IDS_CLI_DID_YOU_MEAN 3004
#define IDS_CLI_SEE_HELP 3005
#define IDS_CLI_STEP_AFTER_OUT 3006
#define IDS_CLI_SAME_FILE 3009
#define IDS_CLI_UNKNOWN_OPTION 3010
#define IDS_CLI_MISSING_VALUE 3011
#define IDS_CLI_BAD_VALUE 3012
#define IDS_CLI_REPEATED_OPTION 3013
#define IDS_CLI_MISSING_OPTION 3014
#define IDS_CLI_CONTROL_AND_RANGE 3015
#define IDS_CLI_PICTURE_EXTENSION 3016
#define IDS_CLI_MAP_EXTENSION 3017
#define IDS_CLI_EXTRA_ARGUMENT 3018
#define IDS_CLI_SHOT_WITHOUT_OUT 3019
#define IDS_CLI_NO_WINDOW 3020
#define IDS_CLI_SEVERAL_WINDOWS 3021
#define IDS_CLI_NO_CONTROL 3022
#define IDS_CLI_SEVERAL_CONTROLS 3023
#define IDS_CLI_WINDOW_GONE 3030
#define IDS_CLI_OFF_SCREEN 3031
#define IDS_CLI_GRAB_FAILED 3032
#define IDS_CLI_STEP_FAILED 3033
#define IDS_CLI_RANGE_OUTSIDE 3034
#define IDS_CLI_MINIMISED 3035
#define IDS_CLI_CONTROL_OUTSIDE 3036
#define IDS_CLI_RANGE_CUT 3037
#define IDS_CLI_WRITE_FAILED 3040
#define IDS_CLI_NAME_RESERVED 3041
#define IDS_CLI_NAME_CHARACTER 3042
#define IDS_CLI_NAME_ENDING 3043
#define IDS_CLI_NAME_TOO_LONG 3044
// The HTML control map's title and legend headings.
#define IDS_MAP_TITLE 3050
#define IDS_MAP_INDEX 3051
#define IDS_MAP_PARENT 3052
#define IDS_MAP_KIND 3053
#define IDS_MAP_CAPTION 3054
#define IDS_MAP_CLASS 3055
#define IDS_MAP_X 3056
#define IDS_MAP_Y 3057
#define IDS_MAP_WIDTH 3058
#define IDS_MAP_HEIGHT 3059
#define IDS_MAP_PATH 3060
#define IDS_MAP_FILTER 3061
#define IDS_MAP_DIALOG_TITLE 3062
#define IDS_MAP_CONTROL_TITLE 3063

// Strings of the shot list (cli.rc): %1 is the place in the file ("list.json:3:14").
#define IDS_LIST_SYNTAX 3100
#define IDS_LIST_TOO_LARGE 3101
#define IDS_LIST_TOO_DEEP 3102
#define IDS_LIST_UNKNOWN_FIELD 3103
#define IDS_LIST_MISSING_FIELD 3104
#define IDS_LIST_NEEDS_TEXT 3105
#define IDS_LIST_NEEDS_TEXTS 3106
#define IDS_LIST_NEEDS_SECONDS 3107
#define IDS_LIST_NEEDS_MARGIN 3108
#define IDS_LIST_NEEDS_RANGE 3109
#define IDS_LIST_NEEDS_OBJECT 3110
#define IDS_LIST_NEEDS_SHOTS 3111
#define IDS_LIST_NEEDS_IGNORE 3112
#define IDS_LIST_BAD_STEP 3113
#define IDS_LIST_BAD_SELECTOR 3114
#define IDS_LIST_OUTSIDE 3115
#define IDS_LIST_PICTURE_TYPE 3116
#define IDS_LIST_MAP_TYPE 3117
#define IDS_LIST_SAME_NAME 3118
#define IDS_LIST_SAME_FILE 3119
#define IDS_LIST_SEVERAL_SCOPES 3120
#define IDS_LIST_VERSION 3121

// Commands of the program
#define ID_CAPTURE 32772
#define ID_COPY_RANGE 32787
#define ID_COPY_CONTROL 32788
#define ID_ZOOM_X1 32789
#define ID_ZOOM_X2 32790
#define ID_ZOOM_X4 32791
#define ID_ZOOM_X8 32792
#define ID_ZOOM_X16 32793
#define ID_SAVE_WHOLE 32794
#define ID_SAVE_CONTROL 32795
#define ID_ZOOM_IN 32804
#define ID_ZOOM_OUT 32805
#define ID_RECTSEL_WINDOW 32810
#define ID_COLOR_1BIT 32815
#define ID_COLOR_4BITS 32816
#define ID_COLOR_8BITS 32817
#define ID_COLOR_16BITS 32818
#define ID_COLOR_24BITS 32819
#define ID_UNDO 32820
#define ID_COLOR_4BITS_FIXED 32821
#define ID_GREYSCALE 32822
#define ID_NEGATIVE 32824
#define ID_FLIP 32825
#define ID_MIRROR 32826
#define ID_ROTATE_CW 32827
#define ID_ROTATE_CCW 32828
#define ID_ROTATE_180 32829
#define ID_OPTIONS 32831
#define ID_PASTE 32832
#define ID_OPEN 32835
#define ID_SELECT_THIS_CONTROL 32837
#define ID_CURSOR_PASTE 32838
#define ID_SIZE_WHOLE 32850
#define ID_SIZE_CONTROL 32851
#define ID_SIZE_RANGE 32852
#define ID_SELECT_PREV_RANGE 32853
#define ID_SAVE_MAP_WHOLE 32860
#define ID_SAVE_MAP_CONTROL 32861
#define ID_SAVE_MAP_RANGE 32862
// Marks on the control selected in the tree (Image menu and the tree's context menu)
#define ID_MARK_NUMBER 32870
#define ID_MARK_FRAME 32871
#define ID_MARK_SPOTLIGHT 32872
#define ID_MARK_REDACT 32873
#define ID_MARK_REMOVE_CONTROL 32874
#define ID_MARK_REMOVE_ALL 32875

// Standard command numbers of the application framework the program keeps
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_SAVE_RANGE 57604
#define ID_COPY_WHOLE 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_HELP_CONTENTS 57670
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393
#define ID_FIRST_PANE 59648

// Status-bar panes (their string-table texts are the width templates)
#define ID_INDICATOR_DIMENSIONS 59143
#define ID_INDICATOR_COORDS 59144
#define ID_INDICATOR_COLOR 59145
#define ID_INDICATOR_BITS 59146
#define ID_INDICATOR_PROGRESS 59147
#define ID_INDICATOR_FILESIZE 59148

// Controls: capture-target dialog (130)
#define IDC_WINDOW_LIST 1000
#define IDC_METHOD_NOW 1001
#define IDC_METHOD_TIMER 1002
#define IDC_METHOD_HOTKEY 1003
#define IDC_SECONDS 1004
#define IDC_SECONDS_SPIN 1005
#define IDC_HOTKEY 1015
#define IDC_CAPTURE_MOUSE 1019

// Controls: selection-frame dialog (133), one per range edge move
#define IDC_TOP_UP 1016
#define IDC_TOP_DOWN 1017
#define IDC_BOTTOM_UP 1018
#define IDC_BOTTOM_DOWN 1019
#define IDC_LEFT_LEFT 1020
#define IDC_LEFT_RIGHT 1021
#define IDC_RIGHT_RIGHT 1022
#define IDC_RIGHT_LEFT 1023

// Controls: options page (103)
#define IDC_SWATCH 1020
#define IDC_CHANGE_COLOR 1021
#define IDC_LANGUAGE_AUTO 1030
#define IDC_LANGUAGE_JAPANESE 1031
#define IDC_LANGUAGE_ENGLISH 1032

// Controls: cursor paste dialog (144)
#define IDC_ADVANCE 1019
#define IDC_CURSOR_FILE 1023
#define IDC_STRIP_PLACE 1024
#define IDC_ICON_STRIP 100

// Controls: about box (100)
#define IDC_MAIL_ADDRESS 1004
#define IDC_WEB_PAGE 1022
#define IDC_SEND_MAIL 1023
#define IDC_VERSION_TEXT 1025
