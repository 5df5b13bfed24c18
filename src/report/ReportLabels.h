#pragma once
// The words of the change report in the program's language, for every writer of a report.

#include "report/ReportWriter.h"

ReportLabels LoadReportLabels();
