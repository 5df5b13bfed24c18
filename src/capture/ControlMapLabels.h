#pragma once
// The words of the HTML control map in the program's language, for every writer of a map.

#include "capture/ControlMap.h"

ControlMapHtmlLabels LoadControlMapLabels();
