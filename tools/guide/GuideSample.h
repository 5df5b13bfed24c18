// Identifiers of the example dialog the guide's pictures capture (GuideSample.rc). Read by the
// resource compiler and by the driver.
#pragma once

#define IDD_GUIDE_SAMPLE 1
#define IDC_SAMPLE_FILE 101
#define IDC_SAMPLE_PDF 102
#define IDC_SAMPLE_HTML 103
#define IDC_SAMPLE_TEXT 104
#define IDC_SAMPLE_PAGES 105
#define IDC_SAMPLE_INDEX 106
#define IDC_SAMPLE_QUALITY 107
#define IDC_SAMPLE_OPEN 108

// The texts the dialog is filled with.
#define IDS_SAMPLE_FILE 1
#define IDS_SAMPLE_ALL_PAGES 2
#define IDS_SAMPLE_CURRENT_PAGE 3
